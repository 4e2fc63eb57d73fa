// Light that adds to what lies behind it: beams, halos, force fields.
#pragma shader Additive
#pragma queue transparent
#pragma blend additive
#pragma cull off
#pragma default _Color 1 1 1 1
#include "unlit.glsl"
