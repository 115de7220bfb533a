#pragma once
// The game in its window: poll input, step the engine with the real frame time, draw. A screen
// on which nothing moves is neither redrawn nor stepped before something falls due (StepPlan).
#include "app/audio/MixerAudioBackend.h"
#include "app/window/GameWindow.h"
#include "app/window/InputRouter.h"

namespace window {

class GameLoop {
public:
    static constexpr double HIDDEN_STEP_SECONDS = 0.25;
    static constexpr float MAX_STEP = 0.1f;           // after a stall the game slows down, it does not jump

    // audio may be null (no sound); it is polled every frame while its device opens.
    GameLoop(GameWindow& window, audio::MixerAudioBackend* audio) : window_(window), audio_(audio) {}

    // Until the window is closed or the game asks to quit.
    void Run();

private:
    [[nodiscard]] double Now() const;
    // Steps the game from the last step to now, by no more than allowed seconds.
    void Step(double now, double allowed);

    GameWindow& window_;
    audio::MixerAudioBackend* audio_;
    InputRouter router_;
    double lastStep_ = 0;
};

}  // namespace window
