#include "frontend/presenter_gpu.h"

namespace port {

bool GpuPath::Open(SDL_Window*, std::string& message) {
    message = "this build has no GPU presenter";
    return false;
}

void GpuPath::Present(const uint32_t*, int, int, const PictureRect&, int) {}

}  // namespace port
