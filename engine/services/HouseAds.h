#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/Ads.h"

namespace engine {

// The game's own rewarded videos at one placement: a short house advert that the front-end plays
// over the game. Without a player (headless) no video is ever ready.
class HouseAds final : public Ads {
public:
    using Ended = std::function<void(Result)>;
    // Plays one advert and calls ended once, on the main thread, when it ends; false when it cannot play.
    using Player = std::function<bool(Ended ended)>;

    explicit HouseAds(std::string placement = DEFAULT_PLACEMENT);
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void SetPlayer(Player player);
    // An empty identifier is refused with a log line and an error to the listeners.
    void Initialize(std::string_view gameId, bool testMode) override;
    [[nodiscard]] bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement) override;

private:
    void ReportReady();
    void End(Result result);

    std::string placement;
    Player player;
    bool initialized = false;
    bool showing = false;
    // Ends reported after the service is gone reach nothing.
    std::shared_ptr<HouseAds*> self = std::make_shared<HouseAds*>(this);
};

} // namespace engine
