#pragma once
// Shared pieces of the front-end tests: a folder of test pictures, reading pixels back, SDL events.
#include <SDL2/SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/render/SceneRenderer.h"
#include "app/window/SdlSession.h"
#include "engine/core/GameObject.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/DrawList.h"
#include "tests/engine/store/TempDirectory.h"

namespace apptest {

// A fresh folder under the temp folder, removed with its files at the end.
class TempFolder : public TempDirectory {
public:
    void Write(const std::string& name, const std::string& text) const { WriteFile(Path() / name, text); }
};

// A picture that is one flat colour all over.
inline std::string FlatSvg(const std::string& colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect x=\"0\" y=\"0\" width=\"10\" "
           "height=\"10\" fill=\"" + colour + "\"/></svg>";
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline Rgb PixelAt(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(surface);
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels in the box (output pixels, y down) much darker than white: ink of a text or an outline.
inline int DarkPixels(SDL_Surface* surface, SDL_Rect box, int below = 110) {
    int n = 0;
    for (int y = std::max(0, box.y); y < std::min(surface->h, box.y + box.h); ++y)
        for (int x = std::max(0, box.x); x < std::min(surface->w, box.x + box.w); ++x) {
            Rgb p = PixelAt(surface, x, y);
            if (p.r + p.g + p.b < 3 * below) ++n;
        }
    return n;
}

// Pixels in the box close to white: a white text on a dark ground.
inline int LightPixels(SDL_Surface* surface, SDL_Rect box, int above = 230) {
    int n = 0;
    for (int y = std::max(0, box.y); y < std::min(surface->h, box.y + box.h); ++y)
        for (int x = std::max(0, box.x); x < std::min(surface->w, box.x + box.w); ++x) {
            Rgb p = PixelAt(surface, x, y);
            if (p.r + p.g + p.b > 3 * above) ++n;
        }
    return n;
}

// The relative luminance of a drawn pixel, as the WCAG contrast ratio counts it.
inline double Luminance(Rgb p) {
    auto linear = [](int channel) {
        double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

inline double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct InkContrast {
    double ratio = 0;
    int inkPixels = 0;
};

// How well something drawn in the box reads against what lies under it: `with` is the frame with
// it, `without` the same frame without it. The ink is the cores of its strokes (the pixels it
// changes most); the ground is what `without` shows under its strokes and two pixels around them,
// taken at its tenth of pixels nearest the ink's luminance, so that a small light or dark patch
// behind the ink counts, and a few stray pixels do not.
inline InkContrast ContrastOfInk(SDL_Surface* with, SDL_Surface* without, SDL_Rect box) {
    int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
    int x1 = std::min(with->w, box.x + box.w), y1 = std::min(with->h, box.y + box.h);
    if (x1 <= x0 || y1 <= y0) return {};
    int w = x1 - x0, h = y1 - y0;
    std::vector<int> change(size_t(w) * size_t(h));
    int most = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb a = PixelAt(with, x, y), b = PixelAt(without, x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            change[size_t(y - y0) * size_t(w) + size_t(x - x0)] = d;
            most = std::max(most, d);
        }
    if (most < 24) return {};
    std::vector<double> ink, ground;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (change[size_t(y) * size_t(w) + size_t(x)] >= most * 3 / 4)
                ink.push_back(Luminance(PixelAt(with, x0 + x, y0 + y)));
            bool nearInk = false;
            for (int dy = -2; dy <= 2 && !nearInk; ++dy)
                for (int dx = -2; dx <= 2 && !nearInk; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    nearInk =
                        nx >= 0 && ny >= 0 && nx < w && ny < h && change[size_t(ny) * size_t(w) + size_t(nx)] >= 24;
                }
            if (nearInk) ground.push_back(Luminance(PixelAt(without, x0 + x, y0 + y)));
        }
    std::sort(ink.begin(), ink.end());
    std::sort(ground.begin(), ground.end());
    double inkL = ink[ink.size() / 2];
    bool darkInk = inkL < ground[ground.size() / 2];
    double groundL = ground[darkInk ? ground.size() / 10 : ground.size() - 1 - ground.size() / 10];
    return {ContrastRatio(inkL, groundL), int(ink.size())};
}

// Where an object is drawn, in output pixels.
inline SDL_Rect PixelBox(const engine::Letterbox& view, const engine::GameObject* object) {
    engine::PixelRect f = view.ToPixels(engine::DrawList::RectOf(object));
    return {int(f.x), int(f.y), int(f.w), int(f.h)};
}

inline SDL_Event MouseDown(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event FingerDown(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

inline SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// An off-screen picture with the game's renderer over a folder of test pictures.
class Offscreen {
public:
    Offscreen(int width, int height, const std::filesystem::path& assets) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        scene = std::make_unique<render::SceneRenderer>(renderer, assets);
        scene->SetOutputSurface(surface);
    }
    ~Offscreen() {
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // Draws the tree as it is at game time now; returns the frame's signature.
    uint64_t Draw(double now = 0) {
        uint64_t signature = scene->Prepare(engine::DrawList::Build(), now);
        scene->Draw();
        SDL_RenderPresent(renderer);
        return signature;
    }
    [[nodiscard]] SDL_Rect Box(const engine::GameObject* object) const { return PixelBox(scene->View(), object); }
    [[nodiscard]] Rgb At(const engine::GameObject* object, float fx = 0.5f, float fy = 0.5f) const {
        SDL_Rect b = Box(object);
        return PixelAt(surface, b.x + int(float(b.w) * fx), b.y + int(float(b.h) * fy));
    }

    window::SdlSession session{0};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<render::SceneRenderer> scene;
};

}  // namespace apptest
