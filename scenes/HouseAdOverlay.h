#pragma once
// The house advert a front-end plays for a rewarded video: a short scene drawn over the game (dice
// thrown at the demon king's castle), a countdown to the reward and a skip control. It ends as finished
// when the countdown is over and as skipped when the player skips; nothing under it takes a touch.
#include "engine/core/Behaviour.h"
#include "engine/services/HouseAds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class HouseAdOverlay : public engine::Behaviour {
    ENGINE_COMPONENT(HouseAdOverlay)
public:
    static constexpr float DURATION = 5;       // seconds to the reward
    static constexpr float CLOSE_AFTER = 0.6f; // the reward line stays this long
    static constexpr int SORTING_ORDER = 1000; // above every layer of the game
    static constexpr const char* ROOT_NAME = "House Ad";

    // The house adverts' player: builds the overlay, which calls ended once. False while one is playing.
    static bool Play(engine::HouseAds::Ended ended);

    // The animation and the countdown, on game time; they wait while the app is in the background.
    void Update() override;
    // Gone without an end (its scene torn down): the video failed.
    void OnDestroy() override;
    // The skip control, and the back key.
    void Skip();

    [[nodiscard]] float Elapsed() const { return elapsed; }

private:
    void Animate();
    void End(engine::Ads::Result result);

    engine::HouseAds::Ended ended;
    bool reported = false;
    float elapsed = 0;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::GameObject> dice[3];
    engine::Ref<engine::Text> diceNumbers[3];
    engine::Ref<engine::GameObject> castle;
    engine::Ref<engine::GameObject> stamp;
    engine::Ref<engine::GameObject> tagline;
    engine::Ref<engine::GameObject> callToAction;
};
