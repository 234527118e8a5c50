#version 450
// One triangle that covers the viewport, with no vertex buffer; uv runs 0 to 1 across the
// viewport, v = 0 at its top (clip space has y upwards).

layout(location = 0) out vec2 uv;

void main() {
    uv = vec2(float((gl_VertexIndex << 1) & 2), float(gl_VertexIndex & 2));
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    uv.y = 1.0 - uv.y;
}
