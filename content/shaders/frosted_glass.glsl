// Shows the soft copy of the picture behind it, tinted. Drawn only where a CustomGrabPass is at work.
#pragma shader FrostedGlass
#pragma queue transparent
#pragma pass CustomTransparent
#pragma blend alpha
#pragma default _Color 1 1 1 1

VARYING vec4 vClip;

#ifdef VERTEX
#include "space.glsl"

void main() { gl_Position = vClip = ToClip(WorldPosition()); }
#else
uniform sampler2D _TestGrabTexture;
uniform vec4 _Color;

void main() { oColor = vec4(texture(_TestGrabTexture, vClip.xy / vClip.w * 0.5 + 0.5).rgb, 1.0) * _Color; }
#endif
