/*
 * Runs the game one step at a time: hooks and start steps first, then updates, routines and
 * tweens, and last destruction and scene changes. Step and DispatchInput share the scene manager's
 * in-frame flag, raised while game code runs and lowered just before ApplyPending. Pause, Resume
 * and Quit go straight to the world's behaviours.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/routine/Scheduler.h"
#include "engine/timer/WorkerTimer.h"
#include "engine/tween/Tween.h"

namespace engine {

void Engine::Reset() {
    TweenManager::Reset();
    Scheduler::Reset();
    World::Reset();
    SceneManager::Reset();
    Time::Reset();
    Input::Reset();
    Screen::Reset();
    WorkerTimer::Reset();
    StaticState::ResetAll();
    paused_ = false;
    quitRequested_ = false;
    frameRequested_ = false;
}

void Engine::RunStarts() { World::Get().RunPendingStarts(); }

void Engine::Step(float dt) {
    SceneManager& scenes = SceneManager::Get();
    scenes.SetInFrame(true);
    ++Time::frameCount;
    Time::deltaTime = dt;
    Time::time += dt;
    // Cleared before the hooks and updates, so a RequestFrame made during this step outlives it
    // and SecondsUntilDue then returns 0.
    frameRequested_ = false;
    for (auto& hook : hooks_) hook(dt);
    World& world = World::Get();
    world.RunPendingStarts();
    world.RunUpdates();
    Scheduler::Get().Tick();
    TweenManager::Get().Update(dt);
    world.ApplyDestroys();
    Input::EndFrame();
    scenes.SetInFrame(false);
    scenes.ApplyPending();
}

double Engine::SecondsUntilDue() {
    if (frameRequested_) return 0;
    return std::min(TweenManager::Get().SecondsUntilChange(), Scheduler::Get().SecondsUntilDue());
}

void Engine::DispatchInput(const std::function<void()>& event) {
    SceneManager& scenes = SceneManager::Get();
    bool nested = scenes.InFrame();
    scenes.SetInFrame(true);
    Input::CountEvent();
    event();
    // An event raised inside a step or another event leaves the flag up; the outer call lowers it
    // and applies pending loads.
    if (nested) return;
    scenes.SetInFrame(false);
    scenes.ApplyPending();
}

void Engine::Pause() {
    if (paused_) return;
    paused_ = true;
    World::Get().BroadcastPause(true);
}

void Engine::Resume() {
    if (!paused_) return;
    paused_ = false;
    World::Get().BroadcastPause(false);
}

void Engine::Quit() {
    World::Get().BroadcastQuit();
    quitRequested_ = true;
}

}  // namespace engine
