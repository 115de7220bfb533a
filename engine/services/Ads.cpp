/*
 * Passes events about video ads on to the registered listeners, in the order they were added.
 */
#include "engine/services/Ads.h"

#include <algorithm>

namespace engine {

void Ads::AddListener(Listener* listener) {
    // Null is ignored, and so is a listener already in the list, which would otherwise hear an
    // event twice.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void Ads::RemoveListener(Listener* listener) { std::erase(listeners, listener); }

template <class Call>
void Ads::Notify(Call call) {
    // A copy, and each one looked up again: a listener removed by an earlier one is not called.
    std::vector<Listener*> current = listeners;
    // A listener added during the round is not in the copy and first hears the next event.
    for (Listener* listener : current) {
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) {
            call(*listener);
        }
    }
}

void Ads::NotifyReady(std::string_view placement) {
    Notify([&](Listener& l) { l.OnVideoReady(placement); });
}

void Ads::NotifyStarted(std::string_view placement) {
    Notify([&](Listener& l) { l.OnVideoStarted(placement); });
}

void Ads::NotifyFinished(std::string_view placement, Result result) {
    Notify([&](Listener& l) { l.OnVideoFinished(placement, result); });
}

void Ads::NotifyError(std::string_view message) {
    Notify([&](Listener& l) { l.OnAdsError(message); });
}

} // namespace engine
