/*
 * Finds a font file that can show Korean for a face and weight, opens it through SDL_ttf and hands
 * it out at the size asked for. Get goes through Resolve, which remembers the file chosen for each
 * face, and then reuses, takes over or opens the font. A background look-up can find the game's
 * own files early and, once FreeTypeReady has been called, open them and shape a first line. Its
 * results pass to the main thread through state guarded by lookUpMutex, and ReleaseFreeType must
 * close what is left before SDL_ttf shuts down.
 */
#include "app/render/FontLibrary.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>

#include "engine/services/Log.h"

namespace render {

namespace {

// where fonts-nanum puts the game's font
constexpr const char* NANUM_FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* NANUM_BOLD_FONT = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
constexpr const char* FONTCONFIG = "libfontconfig.so.1";
// The first of the precomposed Hangul syllables; a font that has it is taken to cover Korean.
constexpr FcChar32 HANGUL_GA = 0xAC00;

// The error code keeps a path that cannot be examined from throwing; it counts as no file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// An unset variable reads as empty, which IsFile rejects.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// fontconfig, loaded the first time a font is not where fonts-nanum puts it: the game's own font is
// found without it, and the library, its configuration and its caches cost memory and start-up time.
struct Fontconfig {
    // The types come from the header, so calls are checked by the compiler, while the addresses
    // are filled in at run time by Bind.
    decltype(&FcNameParse) nameParse = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcPatternGetCharSet) getCharSet = nullptr;
    decltype(&FcCharSetHasChar) charSetHasChar = nullptr;
    decltype(&FcPatternGetString) getString = nullptr;
    decltype(&FcPatternGetInteger) getInteger = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
};

template <typename Function> bool Bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Null, said once, when the library cannot be loaded.
const Fontconfig* LoadedFontconfig() {
    // A static local is initialised once even if the look-up thread and the main thread arrive
    // together. A null result is remembered too, so a failed load is neither retried nor logged
    // again.
    static const Fontconfig* loaded = [] () -> const Fontconfig* {
        static Fontconfig fc;
        void* handle = dlopen(FONTCONFIG, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            engine::Log::Warn(std::string("font: cannot load ") + FONTCONFIG + ": " + (why ? why : "unknown error"));
            return nullptr;
        }
        // kept for the whole run
        bool bound = Bind(handle, "FcNameParse", fc.nameParse) && Bind(handle, "FcConfigSubstitute", fc.configSubstitute) &&
                     Bind(handle, "FcDefaultSubstitute", fc.defaultSubstitute) && Bind(handle, "FcFontMatch", fc.fontMatch) &&
                     Bind(handle, "FcPatternGetCharSet", fc.getCharSet) && Bind(handle, "FcCharSetHasChar", fc.charSetHasChar) &&
                     Bind(handle, "FcPatternGetString", fc.getString) && Bind(handle, "FcPatternGetInteger", fc.getInteger) &&
                     Bind(handle, "FcPatternDestroy", fc.patternDestroy);
        if (!bound) {
            engine::Log::Warn(std::string("font: ") + FONTCONFIG + " lacks a function the game uses");
            return nullptr;
        }
        return &fc;
    }();
    return loaded;
}

// fontconfig's best match for the family, only if it can show Korean.
std::string Match(const std::string& family, bool bold) {
    const Fontconfig* fc = LoadedFontconfig();
    if (!fc) return "";
    // A bold request for the family Foo becomes "Foo:lang=ko:weight=bold".
    std::string query = (family.empty() ? std::string("sans-serif") : family) + ":lang=ko";
    if (bold) query += ":weight=bold";
    FcPattern* pattern = fc->nameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
    if (!pattern) return "";
    // Both substitutions have to come before the match: they apply the user's configuration and
    // fill in what the query leaves open.
    fc->configSubstitute(nullptr, pattern, FcMatchPattern);
    fc->defaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->fontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        FcCharSet* chars = nullptr;
        // The match is only the nearest font there is and may lack Korean, so its character set is
        // tested. The set and the path belong to the match; the path is copied before the match is
        // destroyed.
        bool hangul = fc->getCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && fc->charSetHasChar(chars, HANGUL_GA);
        if (hangul && fc->getString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
        if (bold && !file.empty()) {
            int weight = 0;
            // The nearest font to a bold request may be a regular one. It is refused here so that
            // Resolve falls back to emboldening the regular file.
            if (fc->getInteger(match, FC_WEIGHT, 0, &weight) != FcResultMatch || weight < FC_WEIGHT_DEMIBOLD) file.clear();
        }
        fc->patternDestroy(match);
    }
    fc->patternDestroy(pattern);
    return file;
}

struct GameFonts {
    std::string regular, bold;
};

// Guards the look-up's future, mayOpen and warmed. It must not be held while waiting for the
// look-up to end, since that thread takes it as well.
std::mutex lookUpMutex;
std::shared_future<GameFonts> lookUp;
// The look-up's thread may open the game's fonts once the font library is up, and it is the only one
// to touch that library until the look-up has ended.
std::condition_variable freeTypeUp;
bool mayOpen = false;
std::map<std::string, TTF_Font*> warmed; // opened on that thread, waiting for a library to take them

// Opens the file and has it shape a line once, the costly first time of a font, off the main thread.
void WarmUp(const std::string& file) {
    if (file.empty()) return;
    TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
    if (!font) return;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, "주사위 공성전 0123456789", &w, &h);
    // Taken only after the slow opening and shaping, so the main thread is not held up meanwhile.
    std::lock_guard lock(lookUpMutex);
    warmed[file] = font;
}

}  // namespace

void FontLibrary::LookUpInBackground() {
    std::lock_guard lock(lookUpMutex);
    // Only the first call starts a look-up; its result serves the whole run.
    if (lookUp.valid()) return;
    lookUp = std::async(std::launch::async, [] {
                 GameFonts found{FindFile("", false), FindFile("", true)};
                 bool open = false;
                 {
                     // no longer than the fonts take to find: a front-end that never says so is not waited for
                     std::unique_lock wait(lookUpMutex);
                     // The wait gives up the mutex, so FreeTypeReady can set the flag. If the flag
                     // is already set it returns at once; after 50 ms without it the fonts are
                     // found but not opened.
                     open = freeTypeUp.wait_for(wait, std::chrono::milliseconds(50), [] { return mayOpen; });
                 }
                 if (open) {
                     WarmUp(found.regular);
                     WarmUp(found.bold);
                 }
                 return found;
             }).share();
}

void FontLibrary::FreeTypeReady() {
    {
        std::lock_guard lock(lookUpMutex);
        if (!lookUp.valid()) return;
        mayOpen = true;
    }
    freeTypeUp.notify_all();
}

void FontLibrary::ReleaseFreeType() {
    // Waits before locking: with the mutex held, WarmUp could not store its font and neither
    // thread would get on.
    AwaitLookUp();
    std::lock_guard lock(lookUpMutex);
    for (auto& [file, font] : warmed) TTF_CloseFont(font);
    warmed.clear();
}

TTF_Font* FontLibrary::TakeWarmed(const std::string& file) {
    std::shared_future<GameFonts> early;
    {
        std::lock_guard lock(lookUpMutex);
        early = lookUp;
    }
    if (!early.valid()) return nullptr;
    early.wait(); // the fonts are the look-up thread's until it ends
    std::lock_guard lock(lookUpMutex);
    auto it = warmed.find(file);
    if (it == warmed.end()) return nullptr;
    TTF_Font* font = it->second;
    // The font now belongs to the caller, and ReleaseFreeType will no longer close it.
    warmed.erase(it);
    return font;
}

void FontLibrary::AwaitLookUp() {
    std::shared_future<GameFonts> early;
    {
        std::lock_guard lock(lookUpMutex);
        early = lookUp;
    }
    if (early.valid()) early.wait();
}

FontLibrary::~FontLibrary() {
    // Once SDL_ttf has shut down its fonts can no longer be closed, so they are left alone.
    if (!TTF_WasInit()) return;
    for (auto& [key, open] : open_) TTF_CloseFont(open.font);
}

std::string FontLibrary::FindFile(const std::string& face, bool bold) {
    if (IsFile(face)) return face;
    if (face.empty()) {
        std::string set = Env(bold ? BOLD_FONT_ENV : FONT_ENV);
        if (IsFile(set)) return set;
        if (bold && IsFile(Env(FONT_ENV))) return "";  // a chosen regular font is emboldened rather than replaced
        if (const char* nanum = bold ? NANUM_BOLD_FONT : NANUM_FONT; IsFile(nanum)) return nanum;
    }
    std::string file = Match(face, bold);
    if (!file.empty()) return file;
    // a family without Korean letters: the game's font
    if (!face.empty() && !bold && IsFile(NANUM_FONT)) return NANUM_FONT;
    return "";
}

// Chooses the file once for each face and weight. Where none is found it calls itself without the
// bold or without the name, so the recursion ends at the regular game font, whose file may still
// be empty.
const FontLibrary::Face& FontLibrary::Resolve(const std::string& face, bool bold) {
    auto key = std::make_pair(face, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    Face found;
    std::shared_future<GameFonts> early;
    {
        std::lock_guard lock(lookUpMutex);
        early = lookUp;
    }
    // Asking for the early result blocks until the look-up has ended. A named face is searched for
    // here, on the calling thread.
    if (face.empty() && early.valid()) found.file = bold ? early.get().bold : early.get().regular;
    else found.file = FindFile(face, bold);
    // If the face has a regular file only, that file is used and marked for emboldening.
    if (found.file.empty() && bold) {
        found.file = Resolve(face, false).file;
        found.syntheticBold = true;
    }
    if (found.file.empty() && !face.empty()) {
        engine::Log::Warn("font: no font with Korean letters for \"" + face + "\"; using the game's font");
        found.file = Resolve("", false).file;
    } else if (found.file.empty() && !bold) {
        engine::Log::Warn("font: no font with Korean letters found (install fonts-nanum or set DICESIEGE_FONT); texts are not drawn");
    }
    // References into a std::map survive later insertions, so the result stays valid while other
    // faces are added.
    return faces_.emplace(key, found).first->second;
}

TTF_Font* FontLibrary::Get(const std::string& face, bool bold, int pixelSize) {
    const Face& resolved = Resolve(face, bold);
    if (resolved.file.empty() || pixelSize <= 0) return nullptr;
    // An emboldened font carries its style with it, so it is kept apart from the plain font of the
    // same file under a key ending in "#bold".
    std::string key = resolved.file + (resolved.syntheticBold ? "#bold" : "");
    auto it = open_.find(key);
    if (it != open_.end()) {
        Open& open = it->second;
        if (open.pixelSize != pixelSize) {
            if (TTF_SetFontSize(open.font, pixelSize) != 0) {
                engine::Log::Warn("font: cannot size " + resolved.file + " to " + std::to_string(pixelSize) + ": " +
                                  TTF_GetError());
                return nullptr;
            }
            open.pixelSize = pixelSize;
        }
        return open.font;
    }
    if (failed_.count(resolved.file)) return nullptr;
    // A warmed font is left for plain use; the emboldened one needs a handle of its own.
    TTF_Font* font = resolved.syntheticBold ? nullptr : TakeWarmed(resolved.file);
    // A warmed font that cannot be sized is closed, and the file is opened afresh below.
    if (font && TTF_SetFontSize(font, pixelSize) != 0) {
        TTF_CloseFont(font);
        font = nullptr;
    }
    if (!font) font = TTF_OpenFont(resolved.file.c_str(), pixelSize);
    if (!font) {
        failed_[resolved.file] = true;
        engine::Log::Warn("font: cannot open " + resolved.file + ": " + TTF_GetError());
        return nullptr;
    }
    if (resolved.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_[key] = {font, pixelSize};
    return font;
}

}  // namespace render
