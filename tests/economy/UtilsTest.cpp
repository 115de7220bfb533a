/*
 * Exercises the time, network and clock-check helpers against replaceable engine services, and the
 * name search against the world. The fixture installs the default services before and after its
 * tests, so a clock or network state set in one does not reach the next. To steer a service, a
 * test casts the installed one to its fake type; the time zone test puts in the system clock
 * instead and compares it with the kernel's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "economy/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/services/FakeTimeCheck.h"
#include "engine/services/Services.h"
#include "engine/services/SystemClock.h"

namespace {

using engine::Services;

class UtilsTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }
    void TearDown() override { Services::InstallDefaults(); }

    // The kernel's real-time clock knows no time zone. (time() may lag it by a tick.)
    static int64_t UtcSecondsFromTheKernel() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec;
    }

    // The reference cast throws std::bad_cast when the installed clock is not the fake one.
    static engine::FakeClock& Clock() { return dynamic_cast<engine::FakeClock&>(Services::Clock()); }
};

TEST_F(UtilsTest, TimeStampDropsTheFraction) {
    Clock().Set(1767225600);
    Clock().Advance(0.999);
    EXPECT_EQ(Utils::GetTimeStamp(), 1767225600);
    Clock().Advance(0.001);
    EXPECT_EQ(Utils::GetTimeStamp(), 1767225601);
    // 36000 steps of 1/60 s make 600 s. As 1/60 has no exact binary form, a sum ending just under
    // the whole second would be cut to 1767226200 instead of 1767226201.
    for (int frame = 0; frame < 600 * 60; ++frame) {
        Clock().Advance(1.0 / 60);
    }
    EXPECT_EQ(Utils::GetTimeStamp(), 1767225601 + 600) << "a heart's 600 s of frames";
}

TEST_F(UtilsTest, TimeStampIsTheSameInEveryTimeZone) {
    Services::SetClock(std::make_unique<engine::SystemClock>());
    const char* previous = std::getenv("TZ");
    // Copied, because the setenv calls below may overwrite the storage getenv points into.
    std::string saved = previous != nullptr ? previous : "";
    // In the POSIX form the sign counts westward: XYZ+11 is UTC-11 and ABC-14 is UTC+14.
    for (const char* zone : {"UTC", "Asia/Seoul", "America/Los_Angeles", "Pacific/Kiritimati", "XYZ+11", "ABC-14"}) {
        setenv("TZ", zone, 1);
        tzset();
        // Two kernel readings bracket the stamp, so a second may pass in between, but an offset of
        // hours fails.
        int64_t before = UtcSecondsFromTheKernel();
        int32_t stamp = Utils::GetTimeStamp();
        int64_t after = UtcSecondsFromTheKernel();
        EXPECT_GE(stamp, before) << zone;
        EXPECT_LE(stamp, after) << zone;
    }
    if (previous != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(UtilsTest, NetworkAndClockChecksAskTheInstalledServices) {
    EXPECT_TRUE(Utils::IsNetworkConnected());
    dynamic_cast<engine::FakeReachability&>(Services::Reachability()).Set(false);
    EXPECT_FALSE(Utils::IsNetworkConnected()) << "airplane mode";

    auto& check = dynamic_cast<engine::FakeTimeCheck&>(Services::TimeCheck());
    std::optional<bool> answer;
    check.SetAnswer(engine::FakeTimeCheck::Answer::YES);
    Utils::IsDeviceTimeValid([&](bool valid) { answer = valid; });
    // The answer comes with Poll, not inside the call, so the captured local must live until then.
    EXPECT_EQ(answer, std::nullopt);
    Services::Poll();
    EXPECT_EQ(answer, true);
}

} // namespace

TEST(UtilsFindTest, FindsInactiveObjectsButNotDestroyedOnes) {
    engine::Engine::Reset();
    auto& world = engine::World::Get();
    engine::GameObject* parent = world.CreateObject("Panel");
    engine::GameObject* hidden = world.CreateObject("Hidden Child", parent);
    parent->SetActive(false);
    EXPECT_EQ(Utils::FindInActiveObjectByName("Hidden Child"), hidden);
    EXPECT_EQ(Utils::FindInActiveObjectByName("Nobody"), nullptr);
    // Removal waits for the frame's end, yet the search must skip the object from now on.
    world.Destroy(hidden);
    EXPECT_EQ(Utils::FindInActiveObjectByName("Hidden Child"), nullptr);
}
