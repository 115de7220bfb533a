#include "app/audio/AlsaMessages.h"

#include <SDL2/SDL_loadso.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/services/Log.h"

namespace audio {

namespace {

// The library's handler, declared here so that the build needs no ALSA headers: the library is
// loaded by name, as SDL loads it, and may well be absent.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

struct Held {
    std::mutex mutex;
    bool holding = false;
    std::vector<std::string> messages;
};

// Never destroyed: the library may still report at exit.
Held& State() {
    static Held* held = new Held();
    return *held;
}

void OnMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message =
        std::string(file ? file : "?") + ":" + std::to_string(line) + ":(" + (function ? function : "?") + ") " + text;
    if (err != 0) message += std::string(": ") + std::strerror(err < 0 ? -err : err);
    Held& held = State();
    std::unique_lock lock(held.mutex);
    if (held.holding) {
        held.messages.push_back(std::move(message));
        return;
    }
    lock.unlock();
    engine::Log::Warn("audio: ALSA: " + message);
}

// Once for the whole run: the library reads its handler from its own threads too, so it is never
// changed while sound plays, and the library stays loaded for as long as the handler may be called.
bool Installed() {
    static const bool installed = [] {
#if defined(__linux__) && !defined(__ANDROID__)
        void* library = SDL_LoadObject("libasound.so.2");
        if (!library) return false;
        auto set = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library, "snd_lib_error_set_handler"));
        return set && set(&OnMessage) == 0;
#else
        return false;
#endif
    }();
    return installed;
}

} // namespace

void AlsaMessages::Hold() {
    if (!Installed()) return;
    Held& held = State();
    std::lock_guard lock(held.mutex);
    held.holding = true;
}

std::vector<std::string> AlsaMessages::Release() {
    Held& held = State();
    std::lock_guard lock(held.mutex);
    held.holding = false;
    return std::exchange(held.messages, {});
}

} // namespace audio
