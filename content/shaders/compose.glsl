// The finished world picture: the scene, the halo of what glows, and slightly darker corners.
#pragma shader Compose
#pragma cull off
#pragma depth off
#include "fullscreen.glsl"

#ifdef VERTEX
void main() { CoverScreen(); }
#else
uniform sampler2D _Source;
uniform sampler2D _Halo;

void main() {
    vec3 scene = texelFetch(_Source, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 halo = texture(_Halo, vUv).rgb;
    vec2 fromCentre = vUv - 0.5;
    oColor = vec4((scene + halo * (1.2 - 0.7 * scene)) * (1.0 - 0.35 * dot(fromCentre, fromCentre)), 1.0);
}
#endif
