// Solid things in their own colours. With the keyword TEXTURED the main texture is laid over them.
#pragma shader Lit
#pragma default _Color 1 1 1 1
#include "surface.glsl"

#ifdef TEXTURED
VARYING vec2 vUv;
#endif

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void main() {
    vec3 color = aColor.rgb * _Color.rgb;
    LightSurface(color, color, aSurface.x);
#ifdef TEXTURED
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
}
#else
uniform sampler2D _MainTex;

void main() {
#ifdef TEXTURED
    oColor = ShadeSurface(texture(_MainTex, vUv).rgb);
#else
    oColor = ShadeSurface(vec3(1.0));
#endif
}
#endif
