// Colour times texture, with no light.
VARYING vec2 vUv;
VARYING vec4 vColor;

#ifdef VERTEX
#include "space.glsl"

uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void main() {
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor * _Color;
    gl_Position = ToClip(WorldPosition());
}
#else
uniform sampler2D _MainTex;

void main() { oColor = texture(_MainTex, vUv) * vColor; }
#endif
