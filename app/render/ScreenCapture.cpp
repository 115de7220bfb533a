/*
 * Reads the renderer's pixels back into a 24-bit surface of its output size and hands that to the
 * image library to write; each step that fails puts its reason in error.
 */
#include "app/render/ScreenCapture.h"

#include "app/render/ImageLibrary.h"

namespace render {

bool ScreenCapture::SavePng(SDL_Renderer* renderer, const std::string& file, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("no picture to save: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the pixels: ") + SDL_GetError();
    // The library's own reason arrives in error and is then wrapped with the file name.
    if (ok && !images::SavePng(shot, file, error)) {
        error = "cannot write " + file + ": " + error;
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace render
