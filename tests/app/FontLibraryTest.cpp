#include "app/render/FontLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "app/window/SdlSession.h"
#include "engine/services/Services.h"

namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Services::InstallDefaults(); }
    window::SdlSession session{0};
};

TEST_F(FontLibraryTest, TheGameFontHasHangulInBothWeights) {
    render::FontLibrary fonts;
    for (bool bold : {false, true}) {
        TTF_Font* font = fonts.Get("", bold, 24);
        ASSERT_NE(font, nullptr);
        for (char32_t letter : {U'공', U'격', U'턴', U'딱', U'뎀'}) EXPECT_TRUE(TTF_GlyphIsProvided32(font, letter));
    }
    EXPECT_EQ(fonts.Get("", false, 24), fonts.Get("", false, 24));
}

// Every size of a file is one open font, set to each size as it is asked for: what it draws at a size is
// what a font opened at that size draws, however often the size changed in between.
TEST_F(FontLibraryTest, OneOpenFontPerFileDrawsEverySizeAsAFreshOne) {
    render::FontLibrary fonts;
    const std::string file = render::FontLibrary::FindFile("", true);
    ASSERT_FALSE(file.empty());
    const char* text = "공격력 12턴";
    TTF_Font* first = fonts.Get("", true, 24);
    ASSERT_NE(first, nullptr);
    for (int size : {40, 13, 24, 91, 40}) {
        SCOPED_TRACE(size);
        TTF_Font* font = fonts.Get("", true, size);
        EXPECT_EQ(font, first);
        TTF_Font* fresh = TTF_OpenFont(file.c_str(), size);
        ASSERT_NE(fresh, nullptr);
        TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
        int w = 0, h = 0, freshW = 0, freshH = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, text, &w, &h), 0);
        ASSERT_EQ(TTF_SizeUTF8(fresh, text, &freshW, &freshH), 0);
        EXPECT_EQ(w, freshW);
        EXPECT_EQ(h, freshH);
        EXPECT_EQ(TTF_FontLineSkip(font), TTF_FontLineSkip(fresh));
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text, {0, 0, 0, 255});
        SDL_Surface* expected = TTF_RenderUTF8_Blended(fresh, text, {0, 0, 0, 255});
        ASSERT_TRUE(drawn && expected);
        ASSERT_EQ(drawn->h * drawn->pitch, expected->h * expected->pitch);
        EXPECT_EQ(std::memcmp(drawn->pixels, expected->pixels, size_t(drawn->h * drawn->pitch)), 0);
        SDL_FreeSurface(drawn);
        SDL_FreeSurface(expected);
        TTF_CloseFont(fresh);
    }
    EXPECT_NE(fonts.Get("", false, 40), first) << "another file is another font";
}

// In the window the look-up opens the game's fonts while SDL starts; the first library to want one takes
// it, and it draws as one opened then would.
TEST_F(FontLibraryTest, TheFontsOpenedAheadAreTakenAndDrawAsFreshOnes) {
    render::FontLibrary::LookUpInBackground();
    render::FontLibrary::FreeTypeReady();
    render::FontLibrary::AwaitLookUp();
    const std::string file = render::FontLibrary::FindFile("", false);
    ASSERT_FALSE(file.empty());
    render::FontLibrary fonts;
    TTF_Font* font = fonts.Get("", false, 27);
    ASSERT_NE(font, nullptr);
    TTF_Font* fresh = TTF_OpenFont(file.c_str(), 27);
    ASSERT_NE(fresh, nullptr);
    TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, "공격력 12턴", {0, 0, 0, 255});
    SDL_Surface* expected = TTF_RenderUTF8_Blended(fresh, "공격력 12턴", {0, 0, 0, 255});
    ASSERT_TRUE(drawn && expected);
    ASSERT_EQ(drawn->h * drawn->pitch, expected->h * expected->pitch);
    EXPECT_EQ(std::memcmp(drawn->pixels, expected->pixels, size_t(drawn->h * drawn->pitch)), 0);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(expected);
    TTF_CloseFont(fresh);
    render::FontLibrary other;
    EXPECT_NE(other.Get("", false, 27), font) << "each font opened ahead is taken once";
}

// The game's font lies where fonts-nanum puts it: finding it loads nothing more (fontconfig is for a
// font that is elsewhere or a family asked for by name).
TEST_F(FontLibraryTest, TheGameFontIsFoundWithoutFontconfig) {
    if (void* loaded = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(loaded);
        GTEST_SKIP() << "an earlier test in this process loaded fontconfig";
    }
    for (bool bold : {false, true}) EXPECT_FALSE(render::FontLibrary::FindFile("", bold).empty());
    void* loaded = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(loaded, nullptr);
    if (loaded) dlclose(loaded);
}

TEST_F(FontLibraryTest, ASettingChoosesTheFileAndAFaceWithoutHangulFallsBack) {
    std::string file = render::FontLibrary::FindFile("", false);
    ASSERT_FALSE(file.empty());
    setenv(render::FontLibrary::FONT_ENV, file.c_str(), 1);
    EXPECT_EQ(render::FontLibrary::FindFile("", false), file);
    // a chosen regular font is emboldened, not swapped for another family's bold
    EXPECT_EQ(render::FontLibrary::FindFile("", true), "");
    unsetenv(render::FontLibrary::FONT_ENV);

    render::FontLibrary fonts;
    TTF_Font* font = fonts.Get("No Such Family 12345", false, 20);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'공'));
    EXPECT_EQ(fonts.Get("", false, 0), nullptr);
}

}  // namespace
