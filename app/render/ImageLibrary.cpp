/*
 * Reaches SDL2_image through dlopen. StartLoading runs Load once on its own thread and leaves the
 * outcome in a shared future; LoadSizedSvg and SavePng both go through Loaded, which starts the
 * load if nobody has and blocks until it is done. A library that could not be opened is kept as an
 * error text, which later calls hand back.
 */
#include "app/render/ImageLibrary.h"

#include <dlfcn.h>

#include <future>
#include <mutex>

#include "engine/services/Log.h"

namespace render::images {

namespace {

constexpr const char* LIBRARY = "libSDL2_image-2.0.so.0";

struct Library {
    SDL_Surface* (*loadSizedSvg)(SDL_RWops*, int, int) = nullptr;
    int (*savePng)(SDL_Surface*, const char*) = nullptr;
    std::string error; // why it is not there
};

Library Load() {
    Library library;
    void* handle = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror forgets its message once read, so it is called once and the pointer kept.
        const char* why = dlerror();
        library.error = std::string("cannot load ") + LIBRARY + ": " + (why ? why : "unknown error");
        return library;
    }
    // kept for the whole run
    library.loadSizedSvg = reinterpret_cast<SDL_Surface* (*)(SDL_RWops*, int, int)>(dlsym(handle, "IMG_LoadSizedSVG_RW"));
    library.savePng = reinterpret_cast<int (*)(SDL_Surface*, const char*)>(dlsym(handle, "IMG_SavePNG"));
    // One missing symbol sets the error but leaves the other pointer usable, which is why the
    // callers test their own pointer and not the error.
    if (!library.loadSizedSvg || !library.savePng)
        library.error = std::string(LIBRARY) + " lacks IMG_LoadSizedSVG_RW or IMG_SavePNG";
    return library;
}

std::once_flag started;
std::shared_future<Library> loaded;

const Library& Loaded() {
    StartLoading();
    const Library& library = loaded.get();
    static std::once_flag reported;
    if (!library.error.empty()) std::call_once(reported, [&] { engine::Log::Error("pictures: " + library.error); });
    return library;
}

} // namespace

void StartLoading() {
    // call_once returns to a second caller only after the assignment is done, so Loaded can read
    // the future without a lock.
    std::call_once(started, [] { loaded = std::async(std::launch::async, Load).share(); });
}

SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height, std::string& error) {
    const Library& library = Loaded();
    if (!library.loadSizedSvg) {
        error = library.error;
        return nullptr;
    }
    SDL_Surface* surface = library.loadSizedSvg(source, width, height);
    if (!surface) error = SDL_GetError();
    return surface;
}

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    const Library& library = Loaded();
    if (!library.savePng) {
        error = library.error;
        return false;
    }
    // IMG_SavePNG returns 0 on success.
    if (library.savePng(surface, file.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

} // namespace render::images
