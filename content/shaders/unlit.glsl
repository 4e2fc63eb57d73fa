// Glass, holograms and sprites.
#pragma shader Unlit
#pragma queue transparent
#pragma blend alpha
#pragma cull off
#pragma default _Color 1 1 1 1
#include "unlit.glsl"
