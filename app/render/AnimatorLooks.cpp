/*
 * Turns the triggers that animators have fired into the look each drawn item gets: a sprite, a
 * scale, a fade, a rotation. BeginFrame has to run before the frame's LookOf calls: it compares
 * every animator with what memory_ kept of it, notes when its triggers changed, and rebuilds
 * byObject_ with a kind for each owner. LookOf then searches byObject_ from the item's object up
 * to its grandparent and computes the look from the time since the change. A look that still
 * changes by itself is marked moving and carries a phase.
 */
#include "app/render/AnimatorLooks.h"

#include <algorithm>
#include <cmath>

#include "app/render/EffectLooks.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace render {

namespace {

constexpr double CLICKABLE_PULSE = 2.4;  // seconds the castle pulses once it can be attacked
constexpr double HIT_SHAKE = 0.45;
constexpr double CAPTION_TIME = 1.1; // the longest a caption stays when its trigger is never reset
constexpr double CAPTION_FADE = 0.2;
constexpr float PI = 3.14159265f;

bool IsCastleState(const std::string& s) {
    return s == "isNormal" || s == "isClickable" || s == "isDestroyable" || s == "isDying";
}

bool Has(const std::vector<std::string>& fired, const char* trigger) {
    return std::find(fired.begin(), fired.end(), trigger) != fired.end();
}

// The generation fills the upper half, so an index that comes back under another generation gets a
// memory of its own. Generation 2 with index 5 gives 0x200000005.
uint64_t Key(engine::ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }

const engine::GameObject* ParentOf(const engine::GameObject* o) {
    return o && o->transform.Parent() ? o->transform.Parent()->gameObject : nullptr;
}

// Counts whole sixtieths of a second, so half a second is phase 30. The renderer hashes the phase,
// so a moving look changes the frame's signature at most 60 times a second through it.
int Phase(double t) { return int(std::floor(t * 60)); }

}  // namespace

void AnimatorLooks::BeginFrame(double now) {
    now_ = now;
    ++frame_;
    byObject_.clear();
    for (engine::Animator* a : engine::World::Get().FindObjectsOfType<engine::Animator>()) {
        const engine::GameObject* owner = a->gameObject;
        Memory& m = memory_[Key(owner->Id())];
        if (m.fired != a->FiredTriggers() || m.last != a->LastTrigger()) {
            bool animated = Has(a->FiredTriggers(), "isAnimated"), wasAnimated = Has(m.fired, "isAnimated");
            // An animator met for the first time with nothing fired has not changed, so its clock
            // is not started.
            if (m.seenFrame != 0 || !a->FiredTriggers().empty()) m.changedAt = now;
            // Only the appearance of isAnimated starts a caption. Other triggers that fire while
            // it stays set change changedAt but do not restart it.
            if (animated && !wasAnimated) m.captionStart = now;
            if (!animated && wasAnimated) m.captionEnd = now;
            m.captionRunning = animated;
            m.fired = a->FiredTriggers();
            m.last = a->LastTrigger();
        }
        m.seenFrame = frame_;
        Kind kind = Kind::Other;
        bool effect = EffectLooks::Draws(owner->name);
        // The order decides when several tests hold: names come first, then a castle by its last
        // trigger, and a child called Image makes a die only when nothing before it matched.
        if (owner->name == "Ddack" || owner->name == "Dem") kind = Kind::Caption;
        else if (effect) kind = Kind::Effect;
        else if (a->enabled && IsCastleState(a->LastTrigger())) kind = Kind::Castle;
        else if (owner->transform.Find("Image")) kind = Kind::Die;
        byObject_[owner] = {a, kind, &m};
    }
    // Memories unseen for more than 120 frames are dropped. Each entry of byObject_ points at a
    // memory stamped with this very frame, so none of those pointers is left dangling.
    if (frame_ % 120 == 0)
        std::erase_if(memory_, [&](auto& entry) { return entry.second.seenFrame + 120 < frame_; });
}

const AnimatorLooks::Entry* AnimatorLooks::Find(const engine::GameObject* object, bool self, bool parent,
                                                 bool grandparent) const {
    if (byObject_.empty()) return nullptr;
    // ParentOf answers null for null, so it can be chained past the top of the hierarchy; Find
    // skips the null levels and the nearest wanted one wins.
    const engine::GameObject* levels[3] = {object, ParentOf(object), ParentOf(ParentOf(object))};
    bool wanted[3] = {self, parent, grandparent};
    for (int i = 0; i < 3; ++i) {
        if (!wanted[i] || !levels[i]) continue;
        auto it = byObject_.find(levels[i]);
        if (it != byObject_.end()) return &it->second;
    }
    return nullptr;
}

Look AnimatorLooks::LookOf(const engine::DrawItem& item) {
    Look look;
    // The search goes up two levels for every kind; the branches below then turn away items that
    // sit too far from their animator.
    const Entry* e = Find(item.object, true, true, true);
    if (!e || e->kind == Kind::Other) return look;
    const Memory& m = *e->memory;
    double since = now_ - m.changedAt;

    if (e->kind == Kind::Caption) {
        // hidden until its trigger fires, then pops in and holds; its animation ends when the trigger
        // is reset, and it fades out then, leaving nothing over the board
        double t = now_ - m.captionStart;
        // An untouched caption starts to fade 0.9 s after its start and is gone at 1.1 s. If its
        // trigger is reset after 0.5 s, the fade runs from 0.5 s to 0.7 s instead.
        double fadeFrom = m.captionStart + CAPTION_TIME - CAPTION_FADE;
        if (!m.captionRunning) fadeFrom = std::min(fadeFrom, m.captionEnd);
        double fading = (now_ - fadeFrom) / CAPTION_FADE;
        look.ownAlpha = true;
        if (t < 0 || fading >= 1) {
            look.alpha = 0;
            return look;
        }
        look.moving = true;
        look.phase = Phase(t);
        // Shrinks from 1.8 times its size to normal while fading in: halfway, at 0.075 s, the
        // scale is 1.4 and the alpha 0.5.
        if (t < 0.15) {
            float k = float(t / 0.15);
            look.scale = 1.8f - 0.8f * k;
            look.alpha = k;
        }
        // Multiplied rather than set, so a caption reset while it is still popping in fades from
        // the alpha it had reached.
        if (fading > 0) look.alpha *= float(1 - fading);
        return look;
    }

    if (e->kind == Kind::Effect) {
        if (e->animator->gameObject != item.object) return look;
        const std::string& name = item.object->name;
        bool fired = !e->animator->FiredTriggers().empty();
        // This one name is timed from any change of its triggers, the other effects from the
        // moment isAnimated appeared.
        double start = name == "Dynamite Image" ? m.changedAt : m.captionStart;
        return EffectLooks::LookOf(name, fired, now_ - start);
    }

    if (e->kind == Kind::Castle) {
        // A picture with an override sprite keeps it, and children of the castle keep their plain
        // look.
        if (e->animator->gameObject != item.object || !item.image || !item.image->overrideSprite.empty()) return look;
        const std::string& state = e->animator->LastTrigger();
        if (state == "isNormal") {
            look.sprite = CASTLE_NORMAL;
        } else if (state == "isClickable") {
            look.sprite = CASTLE_CLICKABLE;
            if (since < CLICKABLE_PULSE) {
                look.moving = true;
                look.phase = Phase(since);
                // At 1.25 beats a second the 2.4 s hold exactly three beats, so the pulse ends at
                // scale 1 without a jump.
                look.scale = 1 + 0.06f * std::sin(float(since) * 2 * PI * 1.25f);
            }
        } else {
            look.sprite = state == "isDestroyable" ? CASTLE_DESTROYABLE : CASTLE_DYING;
            if (since < HIT_SHAKE) {
                look.moving = true;
                look.phase = Phase(since);
                // The swing starts at up to 5 degrees and dies away evenly: after 0.225 s at most
                // 2.5 degrees are left, and none at the end.
                float fade = float(1 - since / HIT_SHAKE);
                look.rotation = 5 * fade * std::sin(float(since) * 2 * PI * 9);
            }
        }
        return look;
    }

    // a die: the animator sits on the die, its picture and number are its children
    if (e->animator->gameObject != item.object && e->animator->gameObject != ParentOf(item.object)) return look;
    const auto& fired = e->animator->FiredTriggers();
    bool isImage = item.image != nullptr && item.object->name == "Image";  // the die's face, not its extras
    // A transparent face counts as used only while isAnimated is not set; otherwise the rolling
    // branch takes it.
    if (isImage && item.image->color.a <= 0.001f && !Has(fired, "isAnimated")) {
        // a used die is gone from the hand; an empty slot keeps its place
        look.sprite = DIE_USED;
        look.ownAlpha = true;
        look.alpha = 0.85f;
    } else if (Has(fired, "isAnimated")) {
        if (isImage) {
            look.sprite = DIE_ROLLING;
            look.moving = true;
            look.phase = Phase(since);
            // Two turns a second, kept below 360: after 0.75 s the angle is 540 - 360 = 180
            // degrees.
            look.rotation = float(std::fmod(since * 720.0, 360.0));
        }
    } else if (Has(fired, "isClicked")) {
        if (isImage) look.sprite = DIE_SELECTED;
        // Grows to 1.08 within 0.12 s and stays there, passing 1.04 halfway. The children scale
        // along with the face, and once the size is reached the look no longer counts as moving.
        float pop = since < 0.12 ? float(since / 0.12) : 1;
        look.scale = 1 + 0.08f * pop;
        if (since < 0.12) {
            look.moving = true;
            look.phase = Phase(since);
        }
    }
    return look;
}

}  // namespace render
