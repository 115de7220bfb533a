#pragma once
// Saves what a renderer has drawn, before it is presented, as a PNG file.
#include <SDL2/SDL.h>

#include <string>

namespace render {

class ScreenCapture {
public:
    // False with the reason when the pixels cannot be read or the file cannot be written.
    static bool SavePng(SDL_Renderer* renderer, const std::string& file, std::string& error);
};

}  // namespace render
