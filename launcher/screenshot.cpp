/*
 * Reads back the renderer's current target into a surface, converts it to RGBA32 and hands its
 * pixels to the PNG writer. Each surface is destroyed as soon as the next one no longer needs it,
 * on failure as well as on success.
 */
#include "launcher/screenshot.h"

#include <cstdint>

#include "board/png_writer.h"

bool save_screenshot(SDL_Renderer* renderer, const std::string& path, std::string& message) {
    SDL_Surface* shot = SDL_RenderReadPixels(renderer, nullptr);
    if (!shot) {
        message = std::string("SDL_RenderReadPixels: ") + SDL_GetError();
        return false;
    }
    // RGBA bytes read as little-endian words are the writer's 0x00BBGGRR pixels.
    SDL_Surface* rgba = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_RGBA32);
    SDL_DestroySurface(shot);
    if (!rgba) {
        message = std::string("SDL_ConvertSurface: ") + SDL_GetError();
        return false;
    }
    // pitch / 4 turns the row stride in bytes into a stride in 32-bit pixels, so any padding after
    // a row's width is stepped over.
    const bool written = korvex::WritePng(path, static_cast<const uint32_t*>(rgba->pixels), rgba->w,
                                          rgba->h, rgba->pitch / 4, message);
    SDL_DestroySurface(rgba);
    return written;
}
