#include "engine/services/FakeTimeCheck.h"

namespace engine {

FakeTimeCheck::FakeTimeCheck(Answer answer) : answer(answer) {}

void FakeTimeCheck::SetAnswer(Answer value) {
    std::lock_guard lock(mutex);
    answer = value;
}

FakeTimeCheck::Answer FakeTimeCheck::GetAnswer() const {
    std::lock_guard lock(mutex);
    return answer;
}

void FakeTimeCheck::Check(Done done) {
    if (!done) {
        return;
    }
    std::lock_guard lock(mutex);
    // The answer is fixed when asked, as a real query's would be once it left the device.
    if (answer != Answer::NONE) {
        pending.push_back({std::move(done), answer == Answer::YES});
    }
}

void FakeTimeCheck::Poll() {
    std::vector<Pending> ready;
    {
        std::lock_guard lock(mutex);
        ready.swap(pending);
    }
    // Outside the lock: a callback may ask again, which is then answered by the next Poll.
    for (Pending& item : ready) {
        item.done(item.trusted);
    }
}

} // namespace engine
