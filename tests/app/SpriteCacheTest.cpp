#include "app/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/window/SdlSession.h"
#include "engine/services/Services.h"
#include "tests/app/AppTestKit.h"

namespace {

// Pictures shown one after another (a card per land, a star per result): those out of sight do not pile
// up, while the last few stay for when they come back.
TEST(SpriteCacheTest, PicturesOutOfSightKeepOnlyTheRecentOnes) {
    engine::Services::InstallDefaults();
    window::SdlSession session{0};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    apptest::TempFolder assets;
    const int pictures = 40;
    for (int i = 0; i < pictures; ++i) assets.Write("card" + std::to_string(i) + ".svg", apptest::FlatSvg("#20A040"));
    {
        render::SpriteCache cache(renderer, assets.Path());
        // 100 x 100: a texture of 40 kB each
        auto show = [&](int i) {
            ASSERT_NE(cache.Get("card" + std::to_string(i), 100, 100), nullptr) << i;
            cache.EndFrame();
        };
        for (int i = 0; i < pictures; ++i) show(i);
        EXPECT_LT(cache.HeldBytes(), size_t(pictures) * 40000 / 2);
        long long before = render::SpriteCache::Rasterisations();
        show(pictures - 2);
        EXPECT_EQ(render::SpriteCache::Rasterisations(), before) << "a recent picture is kept";
        show(0);
        EXPECT_EQ(render::SpriteCache::Rasterisations(), before + 1) << "the first picture had gone";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
