#pragma once

#include <mutex>
#include <vector>

#include "engine/services/TimeCheck.h"

namespace engine {

// A device-clock check whose answer tests and scripts choose ("timecheck yes|no|none").
class FakeTimeCheck final : public TimeCheck {
public:
    enum class Answer { YES, NO, NONE };

    explicit FakeTimeCheck(Answer answer = Answer::NO);

    // Applies to checks asked from now on; NONE means those are never answered.
    void SetAnswer(Answer answer);
    [[nodiscard]] Answer GetAnswer() const;

    void Check(Done done) override;
    void Poll() override;

private:
    struct Pending {
        Done done;
        bool trusted;
    };

    mutable std::mutex mutex;
    Answer answer;
    std::vector<Pending> pending;
};

} // namespace engine
