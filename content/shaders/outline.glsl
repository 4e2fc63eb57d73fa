// The back faces of a mesh, pushed outwards by a width in pixels of a screen 1080 high.
#pragma shader Outline
#pragma cull front

#ifdef VERTEX
#include "space.glsl"

uniform float _OutlineWidth;
uniform vec4 _Projection;  // x, y: the projection's scale

void main() {
    vec3 world = WorldPosition();
    float pixel = ToClip(world).w / (540.0 * _Projection.y);
    gl_Position = ToClip(world + normalize(ToWorld(vec4(aOutward, 0.0))) * pixel * _OutlineWidth);
}
#else
uniform vec4 _Color;

void main() { oColor = vec4(_Color.rgb, 1.0); }
#endif
