#pragma once

#include <functional>

namespace engine {

// Rewarded video adverts: show one when ready and hear how it ended.
class Ads {
public:
    enum class Result { FINISHED, SKIPPED, FAILED };
    using Listener = std::function<void(Result)>;

    virtual ~Ads() = default;
    [[nodiscard]] virtual bool IsReady() const = 0;
    // The listener is called once, on the main thread; at once with FAILED when no video can be shown.
    virtual void Show(Listener listener) = 0;
};

} // namespace engine
