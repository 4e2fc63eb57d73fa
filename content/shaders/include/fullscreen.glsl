// One triangle that covers the target, on the far plane.
VARYING vec2 vUv;

#ifdef VERTEX
vec2 CoverScreen() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
    return corner;
}
#endif
