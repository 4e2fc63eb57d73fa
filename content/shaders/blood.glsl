// The red edge of a screen that is being hit. BloodCoefs holds its 16 pieces, clockwise from the bottom.
#pragma shader Blood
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
uniform float BloodCoefs[16];

const float PiecesPerRadian = 16.0 / 6.2831853;

void main() {
    vec2 fromCentre = vUv * 2.0 - 1.0;
    float piece = atan(-fromCentre.x, -fromCentre.y) * PiecesPerRadian;
    // A piece bleeds into its neighbours, so that one hit reads as an arc.
    float strength = 0.0;
    for (int i = 0; i < 16; ++i) {
        float apart = abs(mod(piece - float(i) + 8.0, 16.0) - 8.0);
        strength = max(strength, BloodCoefs[i] * (1.0 - smoothstep(0.0, 2.2, apart)));
    }
    oColor = vec4(vColor.rgb, vColor.a * strength * smoothstep(0.5, 1.1, length(fromCentre)));
}
#endif
