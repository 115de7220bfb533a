#pragma once
// An animation state machine driven by named triggers and booleans; its look is the front-end's.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Animator final : public Behaviour {
    ENGINE_COMPONENT(Animator)
public:
    void SetTrigger(const std::string& name) {
        lastTrigger_ = name;
        triggers_.push_back(name);
        if (triggers_.size() > 16) triggers_.erase(triggers_.begin());
    }
    void ResetTrigger(const std::string& name) { std::erase(triggers_, name); }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    [[nodiscard]] bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    // The state the look shows: the last trigger fired.
    [[nodiscard]] const std::string& LastTrigger() const { return lastTrigger_; }
    [[nodiscard]] const std::vector<std::string>& FiredTriggers() const { return triggers_; }
    [[nodiscard]] const std::map<std::string, bool>& Bools() const { return bools_; }

    bool ScriptProperty(std::string_view name, std::string& out) const override {
        if (name == "state" || name == "trigger") {
            out = lastTrigger_;
            return true;
        }
        return false;
    }

private:
    std::string lastTrigger_;
    std::vector<std::string> triggers_;  // fired, newest last (kept short)
    std::map<std::string, bool> bools_;
};

}  // namespace engine
