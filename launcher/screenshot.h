#pragma once
#include <SDL3/SDL.h>

#include <string>

// Writes the renderer's whole target as a PNG file. False with `message` set when the
// pixels cannot be read or the file cannot be written.
bool save_screenshot(SDL_Renderer* renderer, const std::string& path, std::string& message);
