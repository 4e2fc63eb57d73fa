// The lit surface that all solid things share. Models are flat-faced, so light is worked out for each vertex, once in
// the sun and once in shade, and a pixel only chooses between the two. That is what keeps software drawing fast.
VARYING vec4 vShaded;  // a: glow
VARYING vec4 vSunlit;  // a: fog
#ifdef SHADOWS
VARYING vec3 vShadow;
#endif
#ifdef PANELS
VARYING vec2 vPanel;
#endif

#ifdef VERTEX
#include "space.glsl"

uniform vec4 _SunDirection;  // towards the sun; w: how dark its shadows are
uniform vec4 _SunColor;
uniform vec4 _AmbientSky;
uniform vec4 _AmbientGround;
uniform vec4 _RimColor;
uniform vec4 _FogRange;  // start, 1 / length
uniform mat4 _WorldToShadowMap;
uniform vec4 _ShadowTexel;  // x: size in the world, y: size in the map

// Bright light rolls off instead of clipping; the root takes it back to the screen's scale.
vec3 Expose(vec3 light) { return sqrt(light * (1.0 + light * 0.35) / (1.0 + light * 0.55)); }

void LightSurface(vec3 color, vec3 glowColor, float glow) {
    vec3 world = WorldPosition();
    vec3 normal = WorldNormal();
    vec3 toEye = _CameraPosition.xyz - world;
    vec3 view = normalize(toEye);
    vec3 albedo = color * color;
    float gloss = aSurface.z;

    float facing = dot(normal, _SunDirection.xyz);
    float edge = 1.0 - max(dot(normal, view), 0.0);
    // A little light from behind the sun and from the eye keeps the faces in shade apart.
    float fill = 0.9 + 0.14 * facing + 0.25 * (1.0 - edge);
    vec3 ambient = mix(_AmbientGround.rgb, _AmbientSky.rgb, normal.y * 0.5 + 0.5) * fill;
    float mirrored = smoothstep(-0.1, 0.7, reflect(-view, normal).y);
    vec3 shaded = albedo * ambient + _AmbientSky.rgb * (mirrored * gloss * 0.1);
    shaded += _RimColor.rgb * (albedo + 0.12) * (edge * edge * edge * gloss * 2.0);

    // The twentieth power by squaring: a software renderer's pow is a logarithm and an exponential.
    float glint = max(dot(normal, normalize(view + _SunDirection.xyz)), 0.0);
    glint *= glint * glint * glint * glint;
    glint *= glint;
    glint *= glint * gloss * 0.45;
    vec3 sun = _SunColor.rgb * (albedo * max(facing, 0.0) + glint * step(0.0, facing));

    vShaded = vec4(mix(Expose(shaded + sun * (1.0 - _SunDirection.w)), glowColor, glow), glow);
    vSunlit = vec4(mix(Expose(shaded + sun), glowColor, glow), 0.0);
    gl_Position = ToClip(world);
    vSunlit.a = (gl_Position.w - _FogRange.x) * _FogRange.y;
#ifdef SHADOWS
    vShadow = (_WorldToShadowMap * vec4(world + normal * _ShadowTexel.x, 1.0)).xyz;
#endif
#ifdef PANELS
    vPanel = mix(vec2(0.5), aUv, aSurface.w);
#endif
}
#else
uniform vec4 _FogColor;
uniform float _Coverage;  // 1 where alpha means coverage, 0 where it means glow

#ifdef SHADOWS
uniform highp sampler2DShadow _ShadowMap;
uniform vec4 _ShadowTexel;

float Sunlight() {
#ifdef SOFT_SHADOWS
    float reach = _ShadowTexel.y * 0.6;
    return 0.25 * (texture(_ShadowMap, vShadow + vec3(reach, reach, 0.0)) +
                   texture(_ShadowMap, vShadow + vec3(-reach, reach, 0.0)) +
                   texture(_ShadowMap, vShadow + vec3(reach, -reach, 0.0)) +
                   texture(_ShadowMap, vShadow + vec3(-reach, -reach, 0.0)));
#else
    return texture(_ShadowMap, vShadow);
#endif
}
#else
float Sunlight() { return 1.0; }
#endif

#ifdef PANELS
// Dark seams between plates, each plate of a slightly different shade. Both fade before they would shimmer.
float Plating() {
    vec2 plate = floor(vPanel);
    vec2 toSeam = 0.5 - abs(vPanel - plate - 0.5);
    vec2 pixel = fwidth(vPanel) + 1e-5;
    vec2 seam = clamp((0.008 - toSeam) / pixel + 0.75, 0.0, 1.0) * min(0.016 / pixel, 1.0);
    float shade = fract(dot(plate, vec2(0.37, 0.61)) + plate.x * plate.y * 0.173);
    return 1.0 - 0.3 * max(seam.x, seam.y) - 0.05 * shade;
}
#else
float Plating() { return 1.0; }
#endif

vec4 ShadeSurface(vec3 detail) {
    vec3 color = mix(vShaded.rgb, vSunlit.rgb, Sunlight()) * Plating() * detail;
    float fog = clamp(vSunlit.a, 0.0, 1.0) * _FogColor.a;
    return vec4(mix(color, _FogColor.rgb, fog), max(vShaded.a * (1.0 - fog), _Coverage));
}
#endif
