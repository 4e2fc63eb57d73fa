// A band of light that sweeps over a model. "BlinkDirection" is divided by the band's half width.
#pragma shader Blink
#pragma queue decal
#pragma blend additive
#pragma default _Color 0.7 0.9 1 0.9

VARYING float vAlong;

#ifdef VERTEX
#include "space.glsl"

uniform vec4 BlinkPosition;
uniform vec4 BlinkDirection;

void main() {
    vec3 world = WorldPosition();
    vAlong = dot(world - BlinkPosition.xyz, BlinkDirection.xyz);
    gl_Position = ToClip(world);
}
#else
uniform vec4 _Color;

void main() {
    float band = max(1.0 - abs(vAlong), 0.0);
    oColor = vec4(_Color.rgb, _Color.a * band * band);
}
#endif
