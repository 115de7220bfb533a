// The stage map built from the saved progress: how each flag is dressed, where it stands, the walls and the
// reuse of the page objects while the map is dragged, the scroll on after a finished page, and saved
// progress that makes no sense.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Pointer.h"
#include "scenes/MapScene.h"
#include "tests/progress/MapTestKit.h"

namespace {

// Saves a run of cleared stages, opens the map and reads back the flags, pages, walls and saved
// values. The saves come before OpenMap, because the map is built from them as it opens. A page
// holds 20 stages; the newest stands at the content's origin in "Page 4", and a page k back stands
// k widths W() to its left, so it is in view with the content at P() + k * W(). Older pages beyond
// the four page objects are reached by refilling an object that was scrolled away. Scrolling,
// coasting and scene changes take time, so those tests also play frames.
TEST_F(MapTest, FlagsAreDressedFromTheSavedProgress) {
    struct DressCase {
        int cleared;
        int next;
        std::vector<int> pages;        // the stages each built page begins with, newest last
        std::vector<int> heartMarkers; // among the first 40
        float wallPages;               // the wall, in page widths right of P
    };
    // Hearts stand on the tens not yet cleared: with 20 stages cleared, those of 10 and 20 are
    // gone and 30 and 40 carry them. Clearing stage 20 also makes 21 the next stage, which is what
    // brings in the second page.
    const DressCase cases[] = {
        {0, 1, {1}, {10, 20}, 0},
        {5, 6, {1}, {10, 20}, 0},
        {20, 21, {1, 21}, {30, 40}, 1},
    };
    for (const DressCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.cleared) + " stages cleared");
        // Each row gets new services and a fresh run, so that stages cleared by the row before
        // don't count in this one.
        engine::Services::InstallDefaults();
        FreshRun();
        ClearStages(c.cleared);
        OpenMap();

        EXPECT_EQ(Map()->lastClearedMapNumber, c.cleared);
        EXPECT_EQ(Named("Next Stage Number")->GetComponent<engine::Text>()->text, std::to_string(c.next));
        // page objects 3, then 2 ...: the newest page in the last one
        for (size_t i = 0; i < c.pages.size(); ++i) {
            int first = c.pages[i];
            // One page gives 4 - 1 + 1 + 0, "Page 4"; two pages give "Page 3" for stage 1 and
            // "Page 4" for stage 21.
            std::string page = "Page " + std::to_string(4 - int(c.pages.size()) + 1 + int(i));
            EXPECT_EQ(PageOf(first), page);
            EXPECT_EQ(PageOf(first + 19), page);
            // Integer division turns the first stage into a page index and % 4 repeats the four
            // pictures: 1 gives mapPage0, 21 gives mapPage1, and 81 would give mapPage0 again.
            EXPECT_EQ(Named(page)->GetComponent<engine::Image>()->sprite, "mapPage" + std::to_string(first / 20 % 4));
        }
        EXPECT_EQ(Flag(c.pages.back() + 20), nullptr) << "no page is built past the newest";
        EXPECT_FLOAT_EQ(Map()->firstLeftWallPoint, c.wallPages * W());

        // The last flag built, not the last stage cleared: 20 in the first two rows, 40 in the
        // third.
        int last = c.pages.back() + 19;
        for (int stage = 1; stage <= last; ++stage) {
            SCOPED_TRACE("stage " + std::to_string(stage));
            bool cleared = stage <= c.cleared;
            bool heart = std::find(c.heartMarkers.begin(), c.heartMarkers.end(), stage) != c.heartMarkers.end();
            EXPECT_EQ(NextMarker(stage), stage == c.next);
            EXPECT_EQ(HeartMarker(stage), heart);
            EXPECT_EQ(Enabled(stage), cleared || stage == c.next) << "cleared flags keep the template's button";
            EXPECT_EQ(StarsAlpha(stage), cleared ? 1 : 0);
            engine::Text* number = Number(stage);
            EXPECT_EQ(number->text, std::to_string(stage));
            if (cleared) {
                // Has to match the stars ClearStages saves when it is given no function of its
                // own: stage 3 has 1, stage 4 has 2, stage 5 has 3, so each count occurs.
                int stars = 1 + stage % 3;
                EXPECT_EQ(FlagPicture(stage), "mapFlagCleared" + std::to_string(stars));
                for (int star = 0; star < 3; ++star)
                    EXPECT_EQ(StarPicture(stage, star), star < stars ? "mapClearStar" : "mapEmptyStar");
            } else if (stage == c.next) {
                EXPECT_EQ(number->fontSize, 30);
                EXPECT_EQ(FlagPicture(stage), "mapFlagImage");
            } else {
                EXPECT_EQ(number->fontSize, 22);
                EXPECT_EQ(number->color, engine::Color::Rgba(228, 184, 144, 255));
            }
        }
    }
}

TEST_F(MapTest, FlagsStandAtTheirPathsSlotAndTheFifthPageRepeatsTheFirstPath) {
    ClearStages(80);
    OpenMap();
    // Positions are local to the flag's page. 21 and 41 are the first slots of the second and
    // third paths and 80 the last of the fourth; 81 and 100 are the ends of the fifth page, which
    // takes the first path again.
    const std::pair<int, engine::Vec2> slots[] = {
        {21, {-570, 45}}, {81, {-551, 130}}, {1 + 40, {-570, 20}}, {80, {567.6f, 198}}, {100, {568, 110}}};
    for (const auto& [stage, at] : slots) {
        SCOPED_TRACE(stage);
        ASSERT_NE(Flag(stage), nullptr);
        EXPECT_FLOAT_EQ(Flag(stage)->transform.localPosition.x, at.x);
        EXPECT_FLOAT_EQ(Flag(stage)->transform.localPosition.y, at.y);
    }
    EXPECT_EQ(Flag(1), nullptr) << "four pages: 21 to 100";
    // NO_WALL marks a wall not yet known: stage 1's page is the fifth back from the newest here
    // and has no page object yet.
    EXPECT_EQ(Map()->firstLeftWallPoint, MapController::NO_WALL) << "the wall comes with the page of stage 1";
}

// Every flag of every path takes a touch at the middle of its touch area, whatever stands near it.
TEST_F(MapTest, EveryFlagOfEveryPathTakesTheTouchesOnItsOwnArea) {
    // With 80 cleared, the pages built hold stages 21 to 100, which covers each of the four paths
    // exactly once.
    ClearStages(80);
    OpenMap();
    for (int stage = 21; stage <= 100; ++stage) {
        SCOPED_TRACE(stage);
        engine::Transform* area = Flag(stage)->transform.Find("Flag Touch Area");
        ASSERT_NE(area, nullptr);
        engine::GameObject* hit = engine::DrawList::Hit(engine::DrawList::RectOf(area->gameObject).Center());
        ASSERT_NE(hit, nullptr);
        // The touch area is a child of its flag, so the owner is the parent of what was hit. A
        // neighbour drawn over this point would give another parent.
        EXPECT_EQ(hit->transform.Parent()->gameObject, Flag(stage));
    }
}

// Where a path climbs steeply a flag's neighbour stands just below it: the stars under a flag stay off every
// other flag's touch area (its pole and cloth), on each of the four paths.
TEST_F(MapTest, AFlagsStarsLieOverNoOtherFlagOfItsPath) {
    ClearStages(80);
    OpenMap();
    for (int stage = 21; stage <= 100; ++stage) {
        engine::ScreenRect stars = engine::DrawList::RectOf(Part(stage, 1));
        // The comparisons are strict, so rectangles that only share an edge don't overlap: stars
        // ending at y = 20 are clear of an area that begins at 20.
        auto overlaps = [&stars](const engine::ScreenRect& r) {
            return stars.x < r.x + r.w && r.x < stars.x + stars.w && stars.y < r.y + r.h && r.y < stars.y + stars.h;
        };
        // Only flags of the same page are compared. Taking 1 off first keeps a page's last stage
        // on its page: stage 40 gives 39 / 20 * 20 + 1 = 21, and stage 41 gives 41.
        for (int page = (stage - 1) / 20 * 20 + 1, other = page; other < page + 20; ++other) {
            if (other == stage) continue;
            engine::Transform* area = Flag(other)->transform.Find("Flag Touch Area");
            ASSERT_NE(area, nullptr);
            EXPECT_FALSE(overlaps(engine::DrawList::RectOf(area->gameObject)))
                << "the stars of stage " << stage << " over the flag of stage " << other;
        }
    }
}

TEST_F(MapTest, TheFirstPageFitsTheScreenWithTheNewestPageAtTheLeftPadding) {
    OpenMap();
    float width = mapgeometry::CameraWidth();
    EXPECT_FLOAT_EQ(Map()->cameraWidth, width);
    EXPECT_NEAR(P(), 0.325f, 1e-5f) << "the border sign stands on the view's left edge";
    EXPECT_FLOAT_EQ(ContentX(), P());
    for (int stage = 1; stage <= 20; ++stage) {
        // The whole rectangle of the flag has to be on the screen, not just its middle.
        engine::ScreenRect r = engine::DrawList::RectOf(Flag(stage));
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, LAYOUT_WIDTH);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.h, LAYOUT_HEIGHT);
    }
}

TEST_F(MapTest, DraggingStopsAtTheWallsAndRefillsThePagesItReuses) {
    // The next stage is 101, so "Page 1" to "Page 4" begin with stages 41, 61, 81 and 101, and
    // stage 1's page lies five widths back.
    ClearStages(100);
    OpenMap();
    float p = P(), w = W();
    // Puts the content where a drag would and lets OnDrag clamp it and refill pages. The y of 0.3
    // is there to show that OnDrag also puts the height back to 0.
    auto moveTo = [&](float x) {
        Content()->transform.SetPosition({x, 0.3f, 0});
        Map()->OnDrag();
    };
    moveTo(-5);
    EXPECT_FLOAT_EQ(ContentX(), -p) << "no further left than the newest page's right edge";
    EXPECT_EQ(Content()->transform.Position().y, 0);

    // Just past the point where the first refill falls due: the object of the newest page, now
    // three widths away, moves to the far left end of the row.
    moveTo(1 + 3 * w + 0.01f);
    EXPECT_EQ(Map()->leftScrollCount, 1);
    EXPECT_EQ(PageOf(21), "Page 4") << "the newest page's object now holds the fifth page back";
    EXPECT_EQ(PageOf(40), "Page 4");
    EXPECT_EQ(Flag(101), nullptr);
    EXPECT_FLOAT_EQ(Named("Page 4")->transform.localPosition.x, -4 * w);

    moveTo(1 + 4 * w + 0.01f);
    EXPECT_EQ(Map()->leftScrollCount, 2);
    EXPECT_EQ(PageOf(1), "Page 3");
    EXPECT_FLOAT_EQ(Map()->firstLeftWallPoint, 5 * w) << "built with stage 1";

    moveTo(100);
    EXPECT_FLOAT_EQ(ContentX(), 5 * w + p) << "the left wall: stage 1's page and no further";

    // Going back, a refill is undone at a lower point than the one that caused it: the second came
    // past 1 + 4 * w and is undone only below 2 * w, the first past 1 + 3 * w and below w. Small
    // moves about one point therefore don't rebuild a page again and again.
    moveTo(w * 2 - 0.01f);
    EXPECT_EQ(Map()->leftScrollCount, 1);
    EXPECT_EQ(PageOf(81), "Page 3") << "stage 1's page object holds the page right of 61 to 80 again";
    EXPECT_FLOAT_EQ(Named("Page 3")->transform.localPosition.x, -w);
    EXPECT_EQ(PageOf(41), "Page 1");
    moveTo(w - 0.01f);
    EXPECT_EQ(Map()->leftScrollCount, 0);
    EXPECT_EQ(PageOf(101), "Page 4");
    // "Page 4" has been filled with stages 101 to 120 twice by now. A frame passes before the
    // count so that dropped flags can leave the world; one left behind would make it 2.
    Frames(1);
    EXPECT_EQ(engine::World::Get().FindAllByName("Level 101", true).size(), 1u) << "the old flags went";
}

TEST_F(MapTest, AFingerDragScrollsTheMapAndItCoastsToAStop) {
    // 45 cleared stages build three pages, which leaves the map room to move right with the
    // finger.
    ClearStages(45);
    OpenMap();
    Frames(1);
    engine::Vec2 from = {900, 400};
    float start = ContentX();
    engine::Engine::DispatchInput([from] { engine::Pointer::Down(from); });
    for (int i = 1; i <= 12; ++i) {
        engine::Vec2 at = {from.x + 40.0f * float(i), from.y};
        engine::Engine::DispatchInput([at] { engine::Pointer::Move(at); });
        Frames(1);
    }
    // The camera's size is half the height of its view, so the full layout height spans 2 *
    // CAMERA_SIZE world units.
    float unitsPerPixel = 2 * mapgeometry::CAMERA_SIZE / LAYOUT_HEIGHT;
    EXPECT_NEAR(ContentX() - start, 480 * unitsPerPixel, 1e-3f) << "the content follows the finger";
    engine::Engine::DispatchInput([] { engine::Pointer::Up({1380, 400}); });
    // Read before another frame runs, so that the distance coasted holds nothing of the drag
    // itself.
    float released = ContentX();
    Seconds(0.5f);
    float coasted = ContentX() - released;
    EXPECT_GT(coasted, 2.0f) << "the map coasts on after the finger is lifted";
    Seconds(4);
    float later = ContentX();
    Seconds(1);
    EXPECT_FLOAT_EQ(ContentX(), later) << "and comes to rest";
    EXPECT_EQ(engine::SceneManager::Get().ActiveSceneName(), "Map System") << "a drag taps no flag";
}

TEST_F(MapTest, AfterAFinishedPageTheMapScrollsOnFromItWithoutInput) {
    ClearStages(20);
    // The saved mark that a page was just finished. With 20 stages cleared the newest page is 21
    // to 40, so the scroll runs from p + w, where stages 1 to 20 are in view, down to p.
    Prefs().SetInt("LevelCycled", 1);
    OpenMap();
    float p = P(), w = W();
    Frames(1);
    EXPECT_NEAR(ContentX(), p + w - 1.9f / 60, 1e-4f) << "jumps to the finished page and starts at 1.9 a second";
    auto* group = Named("Map Canvas")->GetComponent<engine::CanvasGroup>();
    EXPECT_FALSE(group->blocksRaycasts) << "the map takes no input while it scrolls";
    EXPECT_EQ(Cycled(), 1);
    Seconds(3);
    EXPECT_NEAR(ContentX(), p - 0.00001f, 1e-5f);
    EXPECT_TRUE(group->blocksRaycasts);
    // The mark is still 1 while the scroll runs and is cleared by its end, so the next opening of
    // the map doesn't scroll again.
    EXPECT_EQ(Cycled(), 0);
}

TEST_F(MapTest, ProgressThatMakesNoSenseIsShownSanelyWithOneLine) {
    struct BadCase {
        const char* what;
        std::function<void()> save;
        int last;
        std::function<void()> check;
        const char* line;
    };
    // Each row saves its own nonsense before the map opens; last is the stage the map must then
    // take as the last one cleared.
    const BadCase cases[] = {
        {"stars above 3 and below 0",
         [] {
             ClearStages(5);
             Prefs().SetInt("LevelStar 2", 7);
             Prefs().SetInt("LevelStar 4", -2);
         },
         5,
         [] {
             // Too many stars are cut to 3. Below 0 the two pictures part: the flag still takes
             // its one-star picture, as the stage is cleared, while the row of stars under it
             // stays empty.
             EXPECT_EQ(FlagPicture(2), "mapFlagCleared3");
             EXPECT_EQ(StarPicture(2, 2), "mapClearStar");
             EXPECT_EQ(FlagPicture(4), "mapFlagCleared1");
             EXPECT_EQ(StarPicture(4, 0), "mapEmptyStar");
         },
         "no star count"},
        {"a stage cleared far past the run",
         [] {
             // The run is 1 to 5 without a gap, so 15, 16 and 900 don't count and 6 stays next.
             // Three such stages still give a single log line.
             ClearStages(5);
             Prefs().SetInt("Level 15", 1);
             Prefs().SetInt("Level 16", 1);
             Prefs().SetInt("Level 900", 1);
         },
         5,
         [] {
             EXPECT_TRUE(NextMarker(6));
             EXPECT_TRUE(Enabled(6));
             EXPECT_FALSE(Enabled(7));
             EXPECT_EQ(Named("Next Stage Number")->GetComponent<engine::Text>()->text, "6");
         },
         "is saved as cleared"},
        {"a finished page with no page cleared", [] { Prefs().SetInt("LevelCycled", 1); }, 0,
         [] {
             // Two frames are enough for a scroll to show if one had begun; the mark is dropped
             // and the content stays on the newest page.
             Frames(2);
             EXPECT_EQ(Cycled(), 0);
             EXPECT_FLOAT_EQ(ContentX(), P());
         },
         "no page is finished"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Services::InstallDefaults();
        FreshRun();
        // Emptied for each row, as the count below must hold only the lines this row's opening
        // wrote.
        engine::Log::ClearCapture();
        c.save();
        OpenMap();
        EXPECT_EQ(Map()->lastClearedMapNumber, c.last);
        c.check();
        EXPECT_EQ(LogLinesWith(c.line), 1);
    }
}

TEST_F(MapTest, AFlagOrTheNextStageButtonOpensTheStartScreenForItsStage) {
    // Stage 2 is saved with two stars, so the start screen must show its second star as won and
    // its third as not; the other stages have three.
    ClearStages(3, [](int stage) { return stage == 2 ? 2 : 3; });
    OpenMap();
    StartController* start = StartScreen();
    EXPECT_EQ(start->gameObject->GetComponent<engine::CanvasGroup>()->alpha, 0) << "created hidden";
    ASSERT_TRUE(PressNamed("Level 2"));
    EXPECT_EQ(start->gameObject->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(Named("Stage Title")->GetComponent<engine::Text>()->text, "Stage 2");
    EXPECT_EQ(Named("Stage Star 2")->GetComponent<engine::Image>()->sprite, "clearStar");
    EXPECT_EQ(Named("Stage Star 3")->GetComponent<engine::Image>()->sprite, "unclearStar");
    // The start screen is closed before the second way in is tried. With three stages cleared, the
    // next stage button stands for stage 4.
    ASSERT_TRUE(PressNamed("Start Close Button"));
    ASSERT_TRUE(PressNamed("Next Stage Button"));
    EXPECT_EQ(Named("Stage Title")->GetComponent<engine::Text>()->text, "Stage 4");
    ASSERT_TRUE(PressNamed("Start Button"));
    // The change to the level scene isn't immediate, so time is played before the scene and the
    // saved stage are read.
    Seconds(0.5f);
    EXPECT_EQ(Scene(), "Level");
    EXPECT_EQ(SavedStage(), 4);
}

} // namespace
