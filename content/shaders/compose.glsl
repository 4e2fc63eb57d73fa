// The finished world picture: the scene, the halo of what glows, and slightly darker corners. With SMOOTH_EDGES, for a
// scene drawn without samples, each stair-step of an edge is blended along that edge.
#pragma shader Compose
#pragma cull off
#pragma depth off
#include "fullscreen.glsl"

#ifdef VERTEX
void main() { CoverScreen(); }
#else
uniform sampler2D _Source;
uniform sampler2D _Halo;

#ifdef SMOOTH_EDGES
uniform vec4 _Step;

ivec2 _at, _last;

float Brightness(int x, int y) {
    return dot(texelFetch(_Source, clamp(_at + ivec2(x, y), ivec2(0), _last), 0).rgb, vec3(0.3, 0.55, 0.15));
}

vec3 Scene() {
    // The differences across the diagonals of the two by two blocks around the pixel, from the eight texels around it,
    // in which the pixel's own cancels out: cheaper than four filtered reads, and the same.
    _at = ivec2(gl_FragCoord.xy);
    _last = textureSize(_Source, 0) - 1;
    float below = Brightness(0, -1), left = Brightness(-1, 0), right = Brightness(1, 0), above = Brightness(0, 1);
    float rising = 0.25 * (right + above + Brightness(1, 1) - Brightness(-1, -1) - below - left);
    float falling = 0.25 * (below + Brightness(1, -1) + right - left - Brightness(-1, 1) - above);
    vec2 along = vec2(rising - falling, -rising - falling);
    // Where there is no edge the two reads fall together, and nothing is blurred.
    vec2 reach = clamp(along / (min(abs(along.x), abs(along.y)) + 0.04), -2.0, 2.0) * 0.3 * _Step.xy;
    return 0.5 * (texture(_Source, vUv + reach).rgb + texture(_Source, vUv - reach).rgb);
}
#else
vec3 Scene() { return texelFetch(_Source, ivec2(gl_FragCoord.xy), 0).rgb; }
#endif

void main() {
    vec3 scene = Scene();
    vec3 halo = texture(_Halo, vUv).rgb;
    vec2 fromCentre = vUv - 0.5;
    oColor = vec4((scene + halo * (1.2 - 0.7 * scene)) * (1.0 - 0.35 * dot(fromCentre, fromCentre)), 1.0);
}
#endif
