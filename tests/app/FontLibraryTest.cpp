#include "app/render/FontLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    EXPECT_NE(fonts.Get("", false, 24), fonts.Get("", false, 30));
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
