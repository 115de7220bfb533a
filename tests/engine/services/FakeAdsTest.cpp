#include <gtest/gtest.h>

#include "engine/services/FakeAds.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

using Result = Ads::Result;

class FakeAdsTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }

    Ads::Listener Record() {
        return [this](Result result) { results.push_back(result); };
    }

    FakeAds ads;
    std::vector<Result> results;
};

TEST_F(FakeAdsTest, TheRunningVideoEndsAsTheScriptSays) {
    struct Case {
        bool (FakeAds::*end)();
        Result expected;
    };
    for (Case c : {Case{&FakeAds::Finish, Result::FINISHED}, Case{&FakeAds::Skip, Result::SKIPPED},
                   Case{&FakeAds::Fail, Result::FAILED}}) {
        results.clear();
        ads.SetReady(true);
        ads.Show(Record());
        EXPECT_TRUE(ads.IsShowing());
        EXPECT_TRUE(results.empty()) << "nothing is reported while the video plays";
        EXPECT_TRUE((ads.*c.end)());
        EXPECT_EQ(results, std::vector<Result>{c.expected});
        EXPECT_FALSE(ads.IsShowing());
        EXPECT_TRUE(ads.IsReady()) << "a shown video leaves the service ready";
    }
}

TEST_F(FakeAdsTest, NoVideoReadyFailsAtOnce) {
    EXPECT_FALSE(ads.IsReady());
    ads.Show(Record());
    EXPECT_EQ(results, std::vector<Result>{Result::FAILED});
    EXPECT_FALSE(ads.IsShowing());
}

TEST_F(FakeAdsTest, EndingWithoutAVideoIsRefusedWithALogLine) {
    for (bool (FakeAds::*end)() : {&FakeAds::Finish, &FakeAds::Skip, &FakeAds::Fail}) {
        size_t before = Log::Lines().size();
        EXPECT_FALSE((ads.*end)());
        EXPECT_EQ(Log::Lines().size(), before + 1);
    }
}

TEST_F(FakeAdsTest, ASecondShowWhilePlayingFailsAndTheFirstPlaysOn) {
    ads.SetReady(true);
    std::vector<Result> first;
    ads.Show([&](Result result) { first.push_back(result); });
    ads.Show(Record());
    EXPECT_EQ(results, std::vector<Result>{Result::FAILED});
    ads.Finish();
    EXPECT_EQ(first, std::vector<Result>{Result::FINISHED});
}

TEST_F(FakeAdsTest, TheListenerMayShowTheNextVideo) {
    ads.SetReady(true);
    ads.Show([&](Result) { ads.Show(Record()); });
    ads.Skip();
    EXPECT_TRUE(ads.IsShowing());
    ads.Finish();
    EXPECT_EQ(results, std::vector<Result>{Result::FINISHED});
}

} // namespace
} // namespace engine
