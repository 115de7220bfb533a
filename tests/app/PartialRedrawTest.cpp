// Drawing only what changed: after each change to a real stage, the kept frame redrawn in part must
// match, pixel for pixel, the same frame drawn whole.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/render/SceneRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"
#include "tests/app/AppTestKit.h"

namespace {

using engine::GameObject;
using engine::World;

constexpr int OUT_W = 1792, OUT_H = 828;

GameObject* Named(const std::string& name) {
    GameObject* o = World::Get().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
}

// Adds a test failure and returns null for a missing parent or child, so the caller's ASSERT_TRUE
// stops the test before anything is followed through null.
GameObject* Child(GameObject* parent, const std::string& name) {
    engine::Transform* t = parent ? parent->transform.Find(name) : nullptr;
    EXPECT_NE(t, nullptr) << name;
    return t ? t->gameObject : nullptr;
}

// Pixels that differ between two pictures of one size, and the first of them.
struct Difference {
    int count = 0;
    int x = -1, y = -1;
};

// Both surfaces must have the same size and 32-bit pixels; neither is checked here. Rows are
// stepped by pitch, each surface by its own, since a row may be padded.
Difference Compare(const SDL_Surface* a, const SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        // Equal rows are skipped whole, which is the usual case when the frames match.
        if (std::memcmp(ra, rb, size_t(a->w) * 4) == 0) continue;
        for (int x = 0; x < a->w; ++x) {
            // The top byte is masked off, leaving 24 bits of colour, so a row can fail the memcmp
            // and still add no difference.
            if ((ra[x] & 0xFFFFFF) == (rb[x] & 0xFFFFFF)) continue;
            if (d.count++ == 0) {
                d.x = x;
                d.y = y;
            }
        }
    }
    return d;
}

// Two outputs draw one and the same world: kept redraws only what changed, while whole has caching
// off and so serves as the reference.
class PartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        engine::Engine::Reset();
        // A fixed seed makes the random draws that follow the same on each run.
        engine::Random::Seed(7);
        RegisterGameScenes();
        // Has to be set before the level is loaded, which picks its board by it.
        engine::Services::Preferences().SetInt("currentLevelNumber", 10); // an 8 x 8 board
        auto& scenes = engine::SceneManager::Get();
        scenes.LoadNow(scenes.IndexOf("Level"));
        engine::Engine::RunStarts();
        for (int i = 0; i < 4 * 60; ++i) engine::Engine::Step(1 / 60.0f);
        kept = std::make_unique<apptest::Offscreen>(OUT_W, OUT_H, render::SceneRenderer::DefaultAssetDir());
        whole = std::make_unique<apptest::Offscreen>(OUT_W, OUT_H, render::SceneRenderer::DefaultAssetDir());
        whole->scene->SetCaching(false);
        lands = World::Get().FindAllByName("Block(Clone)", false);
        // The tests pick lands by index, up to 40, so the count is settled here; a fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_EQ(lands.size(), 64u);
    }
    void TearDown() override {
        kept.reset();
        whole.reset();
        engine::Services::InstallDefaults();
    }

    // Draws the current tree on both outputs at game time now and compares them.
    void DrawBoth(const std::string& after, double now) {
        kept->Draw(now);
        whole->Draw(now);
        Difference d = Compare(kept->surface, whole->surface);
        EXPECT_EQ(d.count, 0) << "after " << after << ": first at (" << d.x << ", " << d.y << ")";
    }

    std::unique_ptr<apptest::Offscreen> kept, whole;
    std::vector<GameObject*> lands;
};

// Changes build on each other in the order listed: the die must be selected before it is let go,
// the land hidden before it is shown, and a tint or a turn stays for all that follow. A mismatch
// may thus need the earlier changes to appear.
TEST_F(PartialRedrawTest, TheKeptFrameMatchesAWholeRedrawAfterEveryKindOfChange) {
    GameObject* die = Named("Dice (3)");
    GameObject* dieFace = Child(die, "Image");
    GameObject* landText = Child(lands[9], "Block Text");
    GameObject* rightArea = Named("Right Area");
    ASSERT_TRUE(die && dieFace && landText && rightArea);
    struct Change {
        const char* what;
        std::function<void()> make;
        int steps; // frames of 1/60 s run and drawn after it, to catch tweens on their way
    };
    const Change changes[] = {
        {"a land's new number", [&] { landText->GetComponent<engine::Text>()->text = "77"; }, 1},
        {"a die selected", [&] { dieFace->GetComponent<engine::Button>()->Press(); }, 4},
        {"the die let go", [&] { dieFace->GetComponent<engine::Button>()->Press(); }, 4},
        {"a land hidden", [&] { lands[20]->SetActive(false); }, 1},
        {"the land shown again", [&] { lands[20]->SetActive(true); }, 1},
        {"a panel moved", [&] { rightArea->transform.localPosition.x -= 37.5f; }, 1},
        {"a picture fading",
         [&] {
             // At alpha 0.4 what lies behind shows through, so it too has to be drawn again in
             // that part.
             lands[33]->transform.Find("Background Image")->gameObject->GetComponent<engine::Image>()->color.a = 0.4f;
         },
         1},
        {"a picture tinted",
         [&] {
             dieFace->GetComponent<engine::Image>()->color = {0.5f, 0.8f, 1, 1};
         },
         1},
        {"a land turned", [&] { lands[40]->transform.localEulerAngles.z = 12.5f; }, 1},
        {"the panel moved back", [&] { rightArea->transform.localPosition.x += 37.5f; }, 1},
        {"a land moved on top", [&] { lands[5]->transform.SetAsLastSibling(); }, 1},
    };
    double now = 0;
    DrawBoth("the first frame", now);
    for (const Change& change : changes) {
        engine::Engine::DispatchInput(change.make);
        for (int i = 0; i < change.steps; ++i) {
            engine::Engine::Step(1 / 60.0f);
            // The step and the draw time both move by 1/60 s, so the two clocks stay together.
            now += 1 / 60.0;
            DrawBoth(change.what + std::string(", frame ") + std::to_string(i + 1), now);
        }
    }
}

TEST_F(PartialRedrawTest, AChangedLandShowsOnTheNextFrameAndOnlyItsPartIsDrawn) {
    kept->Draw(0);
    GameObject* text = Child(lands[12], "Block Text");
    ASSERT_TRUE(text);
    SDL_Rect box = kept->Box(text);
    // The next draw goes into the same surface, so the old picture has to be copied first.
    SDL_Surface* before = SDL_DuplicateSurface(kept->surface);
    text->GetComponent<engine::Text>()->text = "88";
    // Same time as the first draw, so the text is the only thing that differs.
    kept->Draw(0);
    EXPECT_FALSE(kept->scene->DrewWhole());
    ASSERT_FALSE(kept->scene->Changed().empty());
    long long drawn = 0;
    for (const SDL_Rect& r : kept->scene->Changed()) {
        EXPECT_TRUE(SDL_HasIntersection(&r, &box));
        drawn += (long long)r.w * r.h;
    }
    // 1792 * 828 / 50 is 29675, so less than a fiftieth of the frame may be redrawn.
    EXPECT_LT(drawn, OUT_W * OUT_H / 50);
    // Compare reads 32-bit pixels and needs equal sizes, so both cuts use the same format and the
    // box's measures.
    SDL_Surface* inBox = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* inBoxBefore = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_BlitSurface(kept->surface, &box, inBox, nullptr);
    SDL_BlitSurface(before, &box, inBoxBefore, nullptr);
    EXPECT_GT(Compare(inBox, inBoxBefore).count, 10) << "the new number is on the land";
    SDL_FreeSurface(inBox);
    SDL_FreeSurface(inBoxBefore);
    SDL_FreeSurface(before);

    // a still frame draws nothing at all
    kept->Draw(0);
    EXPECT_FALSE(kept->scene->DrewWhole());
    EXPECT_TRUE(kept->scene->Changed().empty());
}

} // namespace
