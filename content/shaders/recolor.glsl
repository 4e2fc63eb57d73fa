// Recoloured things that share one material: each renderer says where its block lies in the main texture.
#pragma shader Quarnwell/Recolor
#pragma default _RecolorTiling 0 0 1 1
#include "surface.glsl"

#ifdef VERTEX
uniform sampler2D _MainTex;
uniform vec4 _RecolorTiling;  // offset, size

void main() {
    vec3 cell = textureLod(_MainTex, _RecolorTiling.xy + aUv * _RecolorTiling.zw, 0.0).rgb;
    vec3 color = mix(aColor.rgb, aColor.rgb * cell, aSurface.y);
    LightSurface(color, color, aSurface.x);
}
#else
void main() { oColor = ShadeSurface(vec3(1.0)); }
#endif
