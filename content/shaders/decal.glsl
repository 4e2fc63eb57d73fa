// A mark that lies on a solid surface.
#pragma shader Decal
#pragma queue decal
#pragma blend alpha
#pragma cull off
#pragma default _Color 1 1 1 1
#include "unlit.glsl"
