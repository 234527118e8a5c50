#version 450
// Sharp bilinear: each picture pixel is a flat block, and only within the last screen pixel
// at its edge does the sample point slide to the texel's edge, so the linear sampler blends
// with the neighbour across about one screen pixel. A scale of (1, 1) is plain bilinear.

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;

layout(set = 2, binding = 0) uniform sampler2D picture;
layout(set = 3, binding = 0) uniform Sizes {
    vec2 size;   // the picture in texels
    vec2 scale;  // screen pixels per texel
};

void main() {
    vec2 at = uv * size;
    vec2 pixel = floor(at);
    vec2 within = at - pixel - 0.5;
    vec2 s = max(scale, vec2(1.0));
    vec2 flat_part = 0.5 - 0.5 / s;
    vec2 blend = (within - clamp(within, -flat_part, flat_part)) * s;
    colour = vec4(texture(picture, (pixel + 0.5 + blend) / size).rgb, 1.0);
}
