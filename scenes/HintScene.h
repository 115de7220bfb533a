#pragma once
// The stage's hint: its controller and the button that asks for one.
namespace engine {
class GameObject;
} // namespace engine

namespace hintscene {

// Under the pause button, in the gap between the board's mat and the dice's.
void AddStageHint(engine::GameObject* topBar, float x, float y, float size);

} // namespace hintscene
