// Depth as the sun sees it. Only back faces are drawn, so that a lit face never shades itself.
#pragma shader ShadowCaster
#pragma cull front

#ifdef VERTEX
#include "space.glsl"

void main() { gl_Position = ToClip(WorldPosition()); }
#else
void main() { oColor = vec4(0.0); }
#endif
