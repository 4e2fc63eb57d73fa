// A mesh flattened onto its floor. Each pixel is darkened once, however often the mesh overlaps itself.
#pragma shader Belvastor/FakePlaneShadow
#pragma queue decal
#pragma blend alpha
#pragma cull off
#pragma overlap off

#ifdef VERTEX
#include "space.glsl"

uniform mat4 worldToShadow;

void main() {
    vec4 flattened = worldToShadow * vec4(WorldPosition(), 1.0);
    gl_Position = ToClip(flattened.xyz / flattened.w);
}
#else
uniform vec4 _ShadowColor;

void main() { oColor = _ShadowColor; }
#endif
