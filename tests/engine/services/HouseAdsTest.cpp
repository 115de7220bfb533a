/*
 * Tests house adverts without a window: a lambda acts as the player and a recorder listens for
 * events. Initialize supplies the identifier and SetPlayer the player, and the placement is ready
 * only with both. Show passes the player an Ended callback, which the fixture keeps; calling it
 * later acts as the advert closing and brings the finished and ready events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/HouseAds.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "tests/engine/services/AdsRecorder.h"

namespace engine {
namespace {

using Result = Ads::Result;
constexpr const char* PLACEMENT = HouseAds::DEFAULT_PLACEMENT;

// Stands in for the window's overlay: keeps the advert's end so the test can end it.
class HouseAdsTest : public testing::Test {
protected:
    void SetUp() override {
        Services::InstallDefaults();
        ads.AddListener(&heard);
    }

    void GivePlayer(bool canPlay = true) {
        // The callback is kept only when the player accepts, because a refused advert has no end
        // to report.
        ads.SetPlayer([this, canPlay](HouseAds::Ended ended) {
            ++plays;
            if (canPlay) end = std::move(ended);
            return canPlay;
        });
    }

    HouseAds ads;
    AdsRecorder heard;
    HouseAds::Ended end;
    int plays = 0;
};

TEST_F(HouseAdsTest, ReadyOnceItHasAnIdentifierAndAPlayer) {
    EXPECT_FALSE(ads.IsReady(PLACEMENT));
    ads.Initialize("dicesiege", false);
    EXPECT_FALSE(ads.IsReady(PLACEMENT)) << "headless: nothing to play it";
    GivePlayer();
    EXPECT_TRUE(ads.IsReady(PLACEMENT));
    EXPECT_FALSE(ads.IsReady("banner"));
    // Two calls were needed but one event is heard: readiness is announced when the last missing
    // part arrives.
    EXPECT_EQ(heard.events, std::vector<std::string>{"ready rewardedVideo"});
}

TEST_F(HouseAdsTest, AnEmptyIdentifierIsRefused) {
    GivePlayer();
    ads.Initialize("", false);
    EXPECT_FALSE(ads.IsReady(PLACEMENT));
    EXPECT_EQ(heard.events, std::vector<std::string>{"error no app identifier"});
    EXPECT_TRUE(Log::Contains("ads_game_id"));
}

TEST_F(HouseAdsTest, TheAdvertEndsAsThePlayerReportsItOnceOnly) {
    GivePlayer();
    ads.Initialize("dicesiege", false);
    for (Result result : {Result::FINISHED, Result::SKIPPED}) {
        // Drops the ready event left by Initialize or by the previous round, so the indexes below
        // count from started.
        heard.events.clear();
        ads.Show(PLACEMENT);
        EXPECT_EQ(heard.events, std::vector<std::string>{"started rewardedVideo"});
        EXPECT_FALSE(ads.IsReady(PLACEMENT)) << "one advert at a time";
        ASSERT_TRUE(end);
        end(result);
        // A second report for the same advert must add nothing. Started, finished and ready make 3
        // events; a fourth would mean FAILED got through.
        end(Result::FAILED);
        ASSERT_EQ(heard.events.size(), 3u);
        EXPECT_EQ(heard.events[1],
                  std::string("finished rewardedVideo ") + (result == Result::FINISHED ? "FINISHED" : "SKIPPED"));
        EXPECT_EQ(heard.events[2], "ready rewardedVideo") << "the next one is ready at once";
    }
}

TEST_F(HouseAdsTest, AnAdvertThatCannotPlayFails) {
    struct Case {
        const char* what;
        bool player;
        bool canPlay;
        bool playing;
    };
    for (Case c : {Case{"no player", false, false, false}, Case{"the player refuses", true, false, false},
                   Case{"one already playing", true, true, true}}) {
        SCOPED_TRACE(c.what);
        HouseAds service;
        AdsRecorder recorder;
        service.AddListener(&recorder);
        service.Initialize("dicesiege", false);
        if (c.player) {
            service.SetPlayer([c, this](HouseAds::Ended ended) {
                if (c.canPlay) end = std::move(ended);
                return c.canPlay;
            });
        }
        // In the third case this first Show succeeds and leaves an advert open, so the next one
        // fails although the player would accept it.
        if (c.playing) service.Show(PLACEMENT);
        recorder.events.clear();
        service.Show(PLACEMENT);
        EXPECT_EQ(recorder.events.back(), "finished rewardedVideo FAILED");
    }
}

TEST_F(HouseAdsTest, AnEndReportedAfterTheServiceIsGoneReachesNothing) {
    auto service = std::make_unique<HouseAds>();
    service->SetPlayer([this](HouseAds::Ended ended) {
        end = std::move(ended);
        return true;
    });
    service->Initialize("dicesiege", false);
    service->Show(PLACEMENT);
    service.reset();
    // The callback outlives the service that made it. No listener is attached, so the test is that
    // this call returns without touching the destroyed object.
    end(Result::FINISHED);
}

} // namespace
} // namespace engine
