/*
 * Moves the parts of a screen: a bob, a pulse, a pop-in that follows an animation player, and
 * numbers that count up. Bob and Pulse start a tween when enabled, then kill it and restore the
 * resting state when disabled. AppearWhenPlayed and CountUp check their state in Update instead.
 * Tweens are killed by the object's id, not by component.
 */
#include "scenes/SceneMotions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace scenemotions {

// The resting height is taken only at the first enable, so turning the object off and on cannot
// make it drift.
void Bob::OnEnable() {
    engine::Transform& t = transform();
    if (!rested_) {
        restY_ = t.localPosition.y;
        rested_ = true;
    }
    t.localPosition.y = restY_;
    engine::Tweens::LocalMoveY(t, restY_ + height, period / 2)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void Bob::OnDisable() {
    engine::Tweens::Kill(gameObject->Id());
    if (rested_) transform().localPosition.y = restY_;
}

void Pulse::OnEnable() {
    transform().localScale = {1, 1, 1};
    // A yoyo loop is one way only, so a pulse takes two: 3 pulses make 6 loops and end at the
    // starting scale. Zero pulses or fewer run without end.
    engine::Tweens::Scale(transform(), grow, period / 2)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(pulses > 0 ? 2 * pulses : -1, engine::LoopType::Yoyo);
}

void Pulse::OnDisable() {
    engine::Tweens::Kill(gameObject->Id());
    transform().localScale = {1, 1, 1};
}

// A player that is already enabled shows the part at once, without the pop.
void AppearWhenPlayed::Start() {
    engine::Animator* a = player.Get();
    shown_ = a && a->enabled;
    if (engine::CanvasGroup* g = group.Get()) g->alpha = shown_ ? 1 : 0;
}

void AppearWhenPlayed::Update() {
    engine::Animator* a = player.Get();
    bool on = a && a->enabled;
    if (on == shown_) return;
    shown_ = on;
    engine::CanvasGroup* g = group.Get();
    // A pop still running is stopped first, or it would go on changing the scale and alpha set
    // below.
    engine::Tweens::Kill(gameObject->Id());
    if (!on) {
        if (g) g->alpha = 0;
        return;
    }
    engine::Transform& t = transform();
    t.localScale = {0.3f, 0.3f, 1};
    engine::Tweens::Scale(t, 1.0f, POP_TIME).SetEase(engine::Ease::OutBack);
    if (g) {
        g->alpha = 0;
        engine::Tweens::Fade(*g, 1, POP_TIME / 2);
    }
}

void AppearWhenPlayed::RemapReferences(const engine::CloneMap& map) {
    map.Remap(player);
    map.Remap(group);
}

// Splits each text into its leading digits and the rest: "12/30" becomes number 12 and ending
// "/30", and shows "0/30" at first. Texts with no leading digit or with more than nine are left as
// they are.
void CountUp::OnEnable() {
    lines_.clear();
    elapsed_ = 0;
    for (const engine::Ref<engine::Text>& ref : texts) {
        engine::Text* text = ref.Get();
        if (!text) continue;
        Line line{ref, text->text, 0, ""};
        size_t digits = 0;
        while (digits < text->text.size() && std::isdigit(static_cast<unsigned char>(text->text[digits]))) ++digits;
        if (digits == 0 || digits > 9) continue;
        line.number = std::stoll(text->text.substr(0, digits));
        line.ending = text->text.substr(digits);
        text->text = "0" + line.ending;
        lines_.push_back(std::move(line));
    }
}

void CountUp::Update() {
    if (lines_.empty()) return;
    elapsed_ += engine::Time::deltaTime;
    float k = duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1;
    for (const Line& line : lines_) {
        engine::Text* text = line.text.Get();
        if (!text) continue;
        // The last step writes the saved text itself, so leading zeros come back. Halfway, "12/30"
        // reads "6/30".
        text->text = k >= 1 ? line.shown : std::to_string(std::llround(double(line.number) * k)) + line.ending;
    }
    if (k >= 1)
        lines_.clear();
    else
        engine::Engine::RequestFrame(); // a small number changes only every few frames
}

// Stopping midway restores the full texts, so the next enable does not take a half-counted number
// as the target.
void CountUp::OnDisable() {
    for (const Line& line : lines_)
        if (engine::Text* text = line.text.Get()) text->text = line.shown;
    lines_.clear();
}

} // namespace scenemotions
