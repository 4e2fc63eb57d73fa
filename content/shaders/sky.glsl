// A gradient from ground to zenith, the sun with its halo, and stars.
#pragma shader Sky
#pragma cull off
#pragma depth test
#include "fullscreen.glsl"

VARYING vec3 vDirection;

#ifdef VERTEX
uniform mat4 _ClipToDirection;

void main() { vDirection = (_ClipToDirection * vec4(CoverScreen(), 1.0, 1.0)).xyz; }
#else
uniform vec4 _SkyZenith;  // a: brightness of the stars
uniform vec4 _SkyHorizon;
uniform vec4 _SkyGround;
uniform vec4 _SunDirection;
uniform vec4 _SunColor;
uniform float _Coverage;

float Stars(vec3 direction) {
    vec3 place = direction * 90.0;
    vec3 cell = floor(place);
    vec3 seed = fract(cell * vec3(0.1031, 0.1030, 0.0973));
    seed += dot(seed, seed.yxz + 33.33);
    seed = fract((seed.xxy + seed.yxx) * seed.zyx);
    float spot = max(1.0 - length(place - cell - 0.25 - seed * 0.5) * 5.0, 0.0);
    return spot * seed.x * seed.y * 2.0;
}

void main() {
    vec3 direction = normalize(vDirection);
    float height = 1.0 - abs(direction.y);
    float haze = height * height * height;
    vec3 color = mix(direction.y > 0.0 ? _SkyZenith.rgb : _SkyGround.rgb, _SkyHorizon.rgb, haze);
    color += Stars(direction) * _SkyZenith.a * (1.0 - haze * haze);

    float away = 1.0 - dot(direction, _SunDirection.xyz);
    float disc = clamp((0.0008 - away) * 6000.0, 0.0, 1.0);
    color += _SunColor.rgb * (disc + 0.25 / (1.0 + away * 60.0));
    // Half a step of noise hides the bands of so slow a gradient.
    color += (fract(dot(gl_FragCoord.xy, vec2(0.7549, 0.5698))) - 0.5) / 255.0;
    oColor = vec4(color, max(disc, _Coverage));
}
#endif
