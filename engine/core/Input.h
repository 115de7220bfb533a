#pragma once
// Keys and touches of the current frame, fed by the front-end or a script.
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Input {
public:
    // Key names: "RETURN", "ESCAPE", "SPACE", "A".."Z".
    static void KeyDown(const std::string& key);
    static void KeyUp(const std::string& key);
    [[nodiscard]] static bool GetKeyDown(const std::string& key);  // went down this frame
    [[nodiscard]] static bool GetKey(const std::string& key);      // held
    [[nodiscard]] static bool GetKeyUp(const std::string& key);

    static void TouchDown(Vec2 screen);
    [[nodiscard]] static bool GetTouchDown();  // a touch began this frame
    [[nodiscard]] static Vec2 TouchPosition();

    // Every key, touch and input event of the run so far: a change tells that the player did something.
    [[nodiscard]] static unsigned long long EventCount() { return events_; }
    static void CountEvent() { ++events_; }

    static void EndFrame();  // clears what belongs to one frame
    static void Reset();

private:
    static inline std::set<std::string> held_, down_, up_;
    static inline bool touchDown_ = false;
    static inline unsigned long long events_ = 0;
    static inline Vec2 touchPosition_;
};

}  // namespace engine
