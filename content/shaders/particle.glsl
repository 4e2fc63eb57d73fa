// Particles, lines and contact shadows. The shape is worked out here and light is told from smoke by alpha alone, so
// that all of them go into one draw call.
#pragma shader Particle
#pragma queue transparent
#pragma blend premultiplied
#pragma cull off
#pragma default _Color 1 1 1 1

VARYING vec2 vUv;  // -1 to 1
VARYING vec4 vColor;
VARYING vec3 vShape;  // 1 / softness, radius of the hole, how much of a star

#ifdef VERTEX
#include "space.glsl"

uniform vec4 _Color;

void main() {
    vec4 color = aColor * _Color;
    vUv = aUv;
    vColor = vec4(color.rgb, 1.0 - aSurface.x) * color.a;
    vShape = vec3(1.0 / max(aSurface.y, 0.02), aSurface.z, aSurface.w);
    gl_Position = ToClip(WorldPosition());
}
#else
void main() {
    vec2 root = sqrt(abs(vUv));
    float radius = mix(length(vUv), root.x + root.y, vShape.z);
    float outer = clamp((1.0 - radius) * vShape.x, 0.0, 1.0);
    float inner = clamp((radius - vShape.y) * vShape.x + 1.0, 0.0, 1.0);
    float cover = outer * inner;
    oColor = vColor * (cover * cover);
}
#endif
