#pragma once
// The game's fonts: finds the Korean font files and keeps one open font per file and pixel size.
#include <map>
#include <string>
#include <utility>

#include <SDL2/SDL_ttf.h>

namespace render {

class FontLibrary {
public:
    // DICESIEGE_FONT (and DICESIEGE_FONT_BOLD) name the files to use instead of the game's Nanum font
    // (else fontconfig's choice of a Korean sans-serif).
    static constexpr const char* FONT_ENV = "DICESIEGE_FONT";
    static constexpr const char* BOLD_FONT_ENV = "DICESIEGE_FONT_BOLD";

    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // The font for a face ("" = the game's font; a file path or a family name) at that size, or null.
    // Good until the next Get: every size of a file is one open font, set to the size asked for last,
    // since each open font holds its own copy of the file's tables.
    TTF_Font* Get(const std::string& face, bool bold, int pixelSize);

    // A file for the face with Hangul in it; empty when none is found.
    [[nodiscard]] static std::string FindFile(const std::string& face, bool bold);
    // Starts looking up the game's own font files on a thread, while the window opens.
    static void LookUpInBackground();
    // Until that look-up has ended (nothing when none was started).
    static void AwaitLookUp();
    // The font library is up (TTF_Init, main thread): the look-up may also open the game's fonts and use
    // them once, so that the first texts need not. Nothing else may use the library until AwaitLookUp.
    static void FreeTypeReady();
    // Before the font library goes down: waits for the look-up and closes the fonts it opened that no
    // library took.
    static void ReleaseFreeType();

private:
    struct Face {
        std::string file;
        bool syntheticBold = false;  // no bold file: let the rasteriser embolden
    };
    const Face& Resolve(const std::string& face, bool bold);
    // A font of the file that the look-up opened, now this library's; null when there is none.
    static TTF_Font* TakeWarmed(const std::string& file);

    std::map<std::pair<std::string, bool>, Face> faces_;
    struct Open {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::map<std::string, Open> open_;    // by file
    std::map<std::string, bool> failed_;  // files that did not open, logged once
};

}  // namespace render
