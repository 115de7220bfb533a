/*
 * Checks that a scripted time check fixes each answer at the moment it is asked for and hands it
 * over only from Poll. The tests drive one object through Check, SetAnswer and Poll, and look at
 * what the callbacks received. A check asked under NONE stays unanswered, whatever is set
 * afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/services/FakeTimeCheck.h"

namespace engine {
namespace {

using Answer = FakeTimeCheck::Answer;

TEST(FakeTimeCheckTest, AnswersOnlyInPollWithTheAnswerSetWhenAsked) {
    FakeTimeCheck check(Answer::YES);
    std::vector<bool> answers;
    check.Check([&](bool trusted) { answers.push_back(trusted); });
    check.SetAnswer(Answer::NO);
    check.Check([&](bool trusted) { answers.push_back(trusted); });
    EXPECT_TRUE(answers.empty()) << "the answer is asynchronous";
    check.Poll();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    check.Poll();
    EXPECT_EQ(answers.size(), 2u) << "each check is answered once";
}

TEST(FakeTimeCheckTest, NoneNeverAnswersEvenAfterTheSettingChanges) {
    FakeTimeCheck check(Answer::NONE);
    int calls = 0;
    check.Check([&](bool) { ++calls; });
    check.SetAnswer(Answer::YES);
    check.Poll();
    check.Poll();
    EXPECT_EQ(calls, 0);
}

TEST(FakeTimeCheckTest, AskedFromAWorkerAnsweredOnThePollingThread) {
    FakeTimeCheck check(Answer::YES);
    std::optional<std::thread::id> answeredOn;
    std::thread worker([&] { check.Check([&](bool) { answeredOn = std::this_thread::get_id(); }); });
    worker.join();
    check.Poll();
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST(FakeTimeCheckTest, AskingAgainFromTheAnswerWaitsForTheNextPoll) {
    FakeTimeCheck check(Answer::NO);
    int answers = 0;
    // The lambda captures itself by reference, so each answer asks again. If Poll also ran checks
    // added during its own pass, the first Poll below would never return.
    std::function<void(bool)> askAgain = [&](bool) {
        ++answers;
        check.Check(askAgain);
    };
    check.Check(askAgain);
    check.Poll();
    EXPECT_EQ(answers, 1);
    check.Poll();
    EXPECT_EQ(answers, 2);
}

} // namespace
} // namespace engine
