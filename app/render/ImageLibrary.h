#pragma once
// The picture library (SVG rasteriser, PNG writer) is loaded by name on a thread of its own, started
// first thing in main: it and the decoders it brings are several shared objects that would otherwise
// be mapped before main, while the display is being opened. The first picture waits for it.
#include <SDL2/SDL.h>

#include <string>

namespace render::images {

// Starts loading the library on a thread; later calls do nothing. Any thread.
void StartLoading();

// The SVG in `source` rasterised at width x height; null with `error` set when it cannot be read or
// the library cannot be loaded. Closes nothing. Any thread.
SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height, std::string& error);

// Writes the surface as a PNG file; false with `error` set. Any thread.
bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error);

} // namespace render::images
