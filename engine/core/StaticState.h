#pragma once
// Class-level state that outlives scenes: each owner registers the reset of its own state beside it,
// and a fresh run (every test, every script) resets all of it through Engine::Reset.
namespace engine {

class StaticState {
public:
    using Reset = void (*)();

    // Returns true, so an owner can register from a namespace-scope initialiser in its own source.
    static bool Register(Reset reset);
    static void ResetAll();
};

} // namespace engine
