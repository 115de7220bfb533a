/*
 * Tests the scripted advert service, in which a video starts with Show and ends only when the test
 * calls Finish, Skip or Fail. A recorder registered as listener writes each notice down as text,
 * and the tests compare those texts in order. They cover readiness, the ways a video can end or
 * fail to start, and what listeners may do while they are being told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/FakeAds.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "tests/engine/services/AdsRecorder.h"

namespace engine {
namespace {

using Result = Ads::Result;
constexpr const char* PLACEMENT = FakeAds::DEFAULT_PLACEMENT;

class FakeAdsTest : public testing::Test {
protected:
    // Registers the recorder but leaves the service uninitialised, so each test chooses its own
    // order of Initialize and SetReady.
    void SetUp() override {
        Services::InstallDefaults();
        ads.AddListener(&heard);
    }

    FakeAds ads;
    AdsRecorder heard;
};

TEST_F(FakeAdsTest, ReadinessIsReportedOnceInitialisedWhicheverComesFirst) {
    ads.SetReady(true);
    EXPECT_FALSE(ads.IsReady(PLACEMENT)) << "not before the service is initialised";
    EXPECT_TRUE(heard.events.empty());
    ads.Initialize("house", false);
    EXPECT_TRUE(ads.IsReady(PLACEMENT));
    EXPECT_FALSE(ads.IsReady("other"));
    EXPECT_EQ(heard.events, std::vector<std::string>{"ready rewardedVideo"});
    EXPECT_EQ(ads.GameId(), "house");

    // The other order: initialised first and ready later, so the notice comes from SetReady. The
    // repeated call changes nothing and is not reported again.
    FakeAds later;
    AdsRecorder other;
    later.AddListener(&other);
    later.Initialize("house", false);
    EXPECT_TRUE(other.events.empty());
    later.SetReady(true);
    later.SetReady(true);
    EXPECT_EQ(other.events, std::vector<std::string>{"ready rewardedVideo"}) << "reported when it becomes ready";
}

TEST_F(FakeAdsTest, TheRunningVideoEndsAsTheScriptSays) {
    struct Case {
        // A pointer to the member function that ends the video, so one loop can try all three
        // endings on the same service.
        bool (FakeAds::*end)();
        const char* heard;
    };
    ads.Initialize("house", false);
    ads.SetReady(true);
    for (Case c : {Case{&FakeAds::Finish, "finished rewardedVideo FINISHED"},
                   Case{&FakeAds::Skip, "finished rewardedVideo SKIPPED"},
                   Case{&FakeAds::Fail, "finished rewardedVideo FAILED"}}) {
        // Drops the ready notice or the last round's events, so that the start is the only one
        // expected after Show.
        heard.events.clear();
        ads.Show(PLACEMENT);
        EXPECT_TRUE(ads.IsShowing());
        EXPECT_EQ(heard.events, std::vector<std::string>{"started rewardedVideo"}) << "no end while it plays";
        EXPECT_TRUE((ads.*c.end)());
        EXPECT_EQ(heard.events.back(), c.heard);
        EXPECT_FALSE(ads.IsShowing());
        EXPECT_TRUE(ads.IsReady(PLACEMENT)) << "a shown video leaves the service ready";
    }
}

TEST_F(FakeAdsTest, AVideoThatCannotPlayFailsAtOnce) {
    struct Case {
        const char* what;
        bool initialise;
        bool ready;
        const char* placement;
    };
    for (Case c : {Case{"not initialised", false, true, PLACEMENT}, Case{"nothing ready", true, false, PLACEMENT},
                   Case{"another placement", true, true, "banner"}}) {
        SCOPED_TRACE(c.what);
        // A service of its own for each case, with readiness given from the start, so no case
        // inherits the state of another.
        FakeAds service(c.ready);
        AdsRecorder recorder;
        service.AddListener(&recorder);
        if (c.initialise) service.Initialize("house", false);
        // Initialising a ready service reports that it is ready; only what Show causes is to be
        // compared.
        recorder.events.clear();
        service.Show(c.placement);
        // The failure is the only event: no start is reported for a video that can't play, and the
        // notice names the placement that was asked for.
        EXPECT_EQ(recorder.events, std::vector<std::string>{std::string("finished ") + c.placement + " FAILED"});
        EXPECT_FALSE(service.IsShowing());
    }
}

TEST_F(FakeAdsTest, EndingWithoutAVideoIsRefusedWithALogLine) {
    for (bool (FakeAds::*end)() : {&FakeAds::Finish, &FakeAds::Skip, &FakeAds::Fail}) {
        size_t before = Log::Lines().size();
        EXPECT_FALSE((ads.*end)());
        // Each refused call writes exactly one line, and the listener hears nothing.
        EXPECT_EQ(Log::Lines().size(), before + 1);
    }
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(FakeAdsTest, ASecondShowWhilePlayingFailsAndTheFirstPlaysOn) {
    ads.Initialize("house", false);
    ads.SetReady(true);
    ads.Show(PLACEMENT);
    ads.Show(PLACEMENT);
    // The failure belongs to the second Show. The first video is still running and gets its own
    // ending below.
    EXPECT_EQ(heard.events.back(), "finished rewardedVideo FAILED");
    EXPECT_TRUE(ads.IsShowing());
    ads.Finish();
    EXPECT_EQ(heard.events.back(), "finished rewardedVideo FINISHED");
}

TEST_F(FakeAdsTest, TheListenerMayShowTheNextVideo) {
    ads.Initialize("house", false);
    ads.SetReady(true);
    // Show is called here from inside the finish notice. The service must already count the old
    // video as over, or this call would be refused as a second Show, and its failure would call
    // the hook again.
    heard.onFinished = [&] { ads.Show(PLACEMENT); };
    ads.Show(PLACEMENT);
    ads.Skip();
    EXPECT_TRUE(ads.IsShowing());
    // Without this, ending the second video would start a third.
    heard.onFinished = nullptr;
    ads.Finish();
    EXPECT_EQ(heard.events.back(), "finished rewardedVideo FINISHED");
}

TEST_F(FakeAdsTest, AListenerIsRegisteredOnceAndHearsNothingOnceRemoved) {
    AdsRecorder twice;
    ads.AddListener(&twice);
    // The repeated registration has no effect, so the ready notice arrives once and a single
    // removal is enough.
    ads.AddListener(&twice);
    ads.Initialize("house", false);
    ads.SetReady(true);
    EXPECT_EQ(twice.events, std::vector<std::string>{"ready rewardedVideo"});
    ads.RemoveListener(&twice);
    ads.Show(PLACEMENT);
    ads.Finish();
    EXPECT_EQ(twice.events.size(), 1u);
    EXPECT_EQ(heard.events.back(), "finished rewardedVideo FINISHED");
}

} // namespace
} // namespace engine
