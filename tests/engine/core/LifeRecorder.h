#pragma once
// Test behaviours that write their life steps into one shared log, as "<object name>:<step>".
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace enginetest {

inline std::vector<std::string> lifeLog;

inline void Note(const std::string& line) { lifeLog.push_back(line); }

class LifeRecorder : public engine::Behaviour {
    ENGINE_COMPONENT(LifeRecorder)
public:
    bool logUpdates = true;

    void Awake() override { Note(Name() + ":Awake"); }
    void OnEnable() override { Note(Name() + ":OnEnable"); }
    void Start() override { Note(Name() + ":Start"); }
    void Update() override {
        if (logUpdates) Note(Name() + ":Update");
    }
    void OnDisable() override { Note(Name() + ":OnDisable"); }
    void OnApplicationPause(bool paused) override { Note(Name() + (paused ? ":Pause" : ":Resume")); }
    void OnApplicationQuit() override { Note(Name() + ":Quit"); }
    void OnDestroy() override { Note(Name() + ":OnDestroy"); }
};

// The log since the last call, then cleared: one frame's worth at a time.
inline std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(lifeLog);
    return out;
}

}  // namespace enginetest
