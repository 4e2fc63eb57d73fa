// Panels, text and pictures of the interface. aExtra.x says which: 0 solid, 1 a glyph's distance field, 2 a picture.
// aExtra.y grows a glyph beyond its outline.
#pragma shader Canvas
#pragma blend alpha

VARYING vec2 vUv;
VARYING vec4 vColor;
VARYING vec2 vPaint;

#ifdef VERTEX
uniform mat4 _ViewProjection;

void main() {
    vUv = aUv;
    vColor = aColor;
    vPaint = aExtra.xy;
    gl_Position = _ViewProjection * vec4(aPosition, 1.0);
}
#else
uniform sampler2D _MainTex;

// The field runs from 0 to 1 over 12 of the atlas's 2048 texels.
const float FieldPerUv = 2048.0 / 12.0;

void main() {
    vec4 texel = texture(_MainTex, vUv);
    float pixel = clamp(0.5 * (length(dFdx(vUv)) + length(dFdy(vUv))) * FieldPerUv, 0.004, 0.9);
    float ink = clamp((texel.a - 0.5 + vPaint.y) / pixel + 0.5, 0.0, 1.0);
    oColor = vPaint.x < 0.5 ? vColor : vPaint.x < 1.5 ? vec4(vColor.rgb, vColor.a * ink) : vColor * texel;
}
#endif
