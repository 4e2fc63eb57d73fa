// A Gaussian blur along one axis: nine texels in five bilinear reads.
#pragma shader Blur
#pragma cull off
#pragma depth off
#include "fullscreen.glsl"

#ifdef VERTEX
void main() { CoverScreen(); }
#else
uniform sampler2D _Source;
uniform vec4 _Step;

vec3 Pair(float distance) {
    return texture(_Source, vUv + _Step.xy * distance).rgb + texture(_Source, vUv - _Step.xy * distance).rgb;
}

void main() { oColor = vec4(texture(_Source, vUv).rgb * 0.227 + Pair(1.385) * 0.316 + Pair(3.231) * 0.0705, 1.0); }
#endif
