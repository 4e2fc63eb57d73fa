// A picture at a quarter of its width and height. With the keyword GLOW only what glows is kept.
#pragma shader Shrink
#pragma cull off
#pragma depth off
#include "fullscreen.glsl"

#ifdef VERTEX
void main() { CoverScreen(); }
#else
uniform sampler2D _Source;
uniform vec4 _Step;

vec4 Tap(float x, float y) {
    vec4 color = texture(_Source, vUv + _Step.xy * vec2(x, y));
#ifdef GLOW
    color.rgb *= color.a;
#endif
    return color;
}

void main() { oColor = 0.25 * (Tap(-1.0, -1.0) + Tap(1.0, -1.0) + Tap(-1.0, 1.0) + Tap(1.0, 1.0)); }
#endif
