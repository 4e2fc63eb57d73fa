// A plain picture on the overlay.
#pragma shader Overlay
#pragma blend alpha

VARYING vec2 vUv;
VARYING vec4 vColor;

#ifdef VERTEX
uniform mat4 _ViewProjection;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = _ViewProjection * vec4(aPosition, 1.0);
}
#else
uniform sampler2D _MainTex;

void main() { oColor = texture(_MainTex, vUv) * vColor; }
#endif
