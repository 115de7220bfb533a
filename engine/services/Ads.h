#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Rewarded video adverts, shown at the service's named placements. Initialised once with the app's
// identifier at the service; the registered listeners hear when a placement has a video ready and how
// each shown video ended. Main thread only: the listeners are called on it.
class Ads {
public:
    enum class Result { FINISHED, SKIPPED, FAILED };
    // The placement the services here serve unless told otherwise.
    static constexpr const char* DEFAULT_PLACEMENT = "rewardedVideo";

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnVideoReady(std::string_view placement) {}
        virtual void OnVideoStarted(std::string_view placement) {}
        // FINISHED only when the video was watched to its end.
        virtual void OnVideoFinished(std::string_view placement, Result result) {}
        virtual void OnAdsError(std::string_view message) {}
    };

    virtual ~Ads() = default;

    // A listener is registered once however often it is added; it must be removed before it goes.
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

    // testMode asks for the service's test videos instead of real ones.
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool IsReady(std::string_view placement) const = 0;
    // Plays the placement's video; its end reaches the listeners, at once as FAILED when none can play.
    virtual void Show(std::string_view placement) = 0;

protected:
    // To every listener registered when the call is made; a listener may add, remove or show meanwhile.
    void NotifyReady(std::string_view placement);
    void NotifyStarted(std::string_view placement);
    void NotifyFinished(std::string_view placement, Result result);
    void NotifyError(std::string_view message);

private:
    template <class Call>
    void Notify(Call call);

    std::vector<Listener*> listeners;
};

} // namespace engine
