/*
 * Keeps held keys apart from one frame's presses, releases and touch, which Engine::Step clears
 * through EndFrame once the updates have run.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::KeyDown(const std::string& key) {
    CountEvent();
    // A repeated KeyDown for a held key counts as an event but not as a new press.
    if (held_.insert(key).second) down_.insert(key);
}
void Input::KeyUp(const std::string& key) {
    if (held_.erase(key)) up_.insert(key);
}
bool Input::GetKeyDown(const std::string& key) { return down_.count(key) > 0; }
bool Input::GetKey(const std::string& key) { return held_.count(key) > 0; }
bool Input::GetKeyUp(const std::string& key) { return up_.count(key) > 0; }
void Input::TouchDown(Vec2 screen) {
    CountEvent();
    touchDown_ = true;
    touchPosition_ = screen;
}
bool Input::GetTouchDown() { return touchDown_; }
Vec2 Input::TouchPosition() { return touchPosition_; }
void Input::EndFrame() {
    down_.clear();
    up_.clear();
    touchDown_ = false;
}
void Input::Reset() {
    held_.clear();
    EndFrame();
}

}  // namespace engine
