#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/picture_layout.h"

namespace port {

// Draws a picture (0x00BBGGRR words) through the GPU path into an off-screen target of
// out_width x out_height, inside `rect`, and reads the target back into `out_pixels`
// (0xFFBBGGRR words). No window is needed. False with a message (SDL's error text, which may
// be empty) when there is no device or a step fails, or when the target is larger than a
// GPU texture may be.
bool PresentTest(const uint32_t* pixels, int width, int height, int out_width, int out_height,
                 const PictureRect& rect, int scaling, std::vector<uint32_t>& out_pixels, std::string& message);

}  // namespace port
