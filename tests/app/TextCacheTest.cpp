#include "app/render/TextCache.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/render/FontLibrary.h"
#include "app/window/SdlSession.h"
#include "engine/services/Services.h"

namespace {

class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        cache = std::make_unique<render::TextCache>(renderer, fonts);
        title.text = "Stage 10";
        title.fontSize = 80;
    }
    void TearDown() override {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // One drawn frame: the text at each of the scales.
    void Frame(std::initializer_list<float> scales) {
        for (float scale : scales) ASSERT_NE(cache->Get(title, 600, scale), nullptr) << scale;
        cache->EndFrame();
    }

    window::SdlSession session{0};
    render::FontLibrary fonts;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<render::TextCache> cache;
    engine::Text title;
};

// A text that grows is rasterised at each step of its size; the steps passed go at once instead of
// staying as long as a text out of sight does, and the size it ends at stays.
TEST_F(TextCacheTest, ATextThatGrowsKeepsOnlyTheSizesItStillDraws) {
    size_t most = 0;
    float scale = 0.4f;
    for (; scale < 1.2f; scale *= 1.04f) {
        Frame({scale});
        most = std::max(most, cache->Count());
    }
    EXPECT_LE(most, 3u);
    for (int frame = 0; frame < 10; ++frame) cache->EndFrame();
    EXPECT_EQ(cache->Count(), 1u) << "the last size stays while the text is out of sight";
    long long before = render::TextCache::Rasterisations();
    Frame({scale / 1.04f});
    EXPECT_EQ(render::TextCache::Rasterisations(), before);
}

// The same text at two sizes in every frame (two labels) keeps both, rasterised once each.
TEST_F(TextCacheTest, ATextDrawnAtTwoSizesEachFrameKeepsBoth) {
    Frame({0.5f, 1.0f});
    long long before = render::TextCache::Rasterisations();
    for (int frame = 0; frame < 20; ++frame) Frame({0.5f, 1.0f});
    EXPECT_EQ(cache->Count(), 2u);
    EXPECT_EQ(render::TextCache::Rasterisations(), before);
}

// A counter shows a new value every frame: the values it has passed do not pile up out of sight, while
// the last few stay for when they come back.
TEST_F(TextCacheTest, ACounterKeepsOnlyItsRecentValues) {
    for (int value = 0; value < 300; ++value) {
        title.text = std::to_string(value);
        Frame({1.0f});
    }
    EXPECT_LT(cache->Count(), 100u);
    long long before = render::TextCache::Rasterisations();
    for (const char* recent : {"299", "298"}) {
        title.text = recent;
        Frame({1.0f});
    }
    EXPECT_EQ(render::TextCache::Rasterisations(), before) << "the latest values are kept";
    title.text = "0";
    Frame({1.0f});
    EXPECT_EQ(render::TextCache::Rasterisations(), before + 1) << "the first value had gone";
}

} // namespace
