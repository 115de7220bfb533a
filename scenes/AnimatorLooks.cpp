/*
 * Works out how each drawn item should look from its animator's triggers and the time since they
 * changed. BeginFrame must run first in a frame: it stores the clock and has Observe refresh one
 * Entry per animator owner. LookOf then finds the entry on the item, its parent or its grandparent
 * and picks the caption, effect, castle or die rules. LookOf changes no entry, so asking again
 * within a frame gives the same answer.
 */
#include "scenes/AnimatorLooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "scenes/EffectLooks.h"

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

// Gives null for a null object and for a root, which is what ends the climb in Find.
const engine::GameObject* ParentOf(const engine::GameObject* o) {
    return o && o->transform.Parent() ? o->transform.Parent()->gameObject : nullptr;
}

// Counts sixtieths of a second, so 0.5 s gives 30 and two moments inside the same sixtieth share a
// phase.
int Phase(double t) { return int(std::floor(t * 60)); }

}  // namespace

// With ownAlpha only the fade groups count, not the graphic's colour: a used die whose own alpha
// is 0 still draws at 0.85 times its groups' fade.
float Look::AlphaOf(const engine::DrawItem& item) const {
    return (ownAlpha ? engine::CanvasGroup::EffectiveAlpha(item.object) : item.alpha) * alpha;
}

const std::string& Look::PictureOf(const engine::Image& image) const { return sprite ? *sprite : image.ShownSprite(); }

// The looks' pictures as strings, made once: a look names one without a copy.
const std::string CASTLE_NORMAL_ID = AnimatorLooks::CASTLE_NORMAL;
const std::string CASTLE_CLICKABLE_ID = AnimatorLooks::CASTLE_CLICKABLE;
const std::string CASTLE_DESTROYABLE_ID = AnimatorLooks::CASTLE_DESTROYABLE;
const std::string CASTLE_DYING_ID = AnimatorLooks::CASTLE_DYING;
const std::string DIE_SELECTED_ID = AnimatorLooks::DIE_SELECTED;
const std::string DIE_ROLLING_ID = AnimatorLooks::DIE_ROLLING;
const std::string DIE_USED_ID = AnimatorLooks::DIE_USED;

void AnimatorLooks::BeginFrame(double now) {
    now_ = now;
    // Raised before any Observe, so real frames start at 1 and a seenFrame of 0 means the entry
    // was never observed.
    ++frame_;
    engine::World::Get().ForEachObjectOfType<engine::Animator>([this](engine::Animator* a) { Observe(*a); });
    // Sweeps every 120 frames. An owner last seen in frame 200 survives the sweep at 240 (320 <
    // 240 fails) and goes at 360.
    if (frame_ % 120 == 0) std::erase_if(byObject_, [&](auto& entry) { return entry.second.seenFrame + 120 < frame_; });
}

void AnimatorLooks::Observe(const engine::Animator& a) {
    const engine::GameObject* owner = a.gameObject;
    Entry& e = byObject_[owner];
    if (e.id != owner->Id()) e = Entry{}; // another object now lives at this address
    // A fresh entry has childCount -1, so this also runs the first time. Later it runs again when
    // children come or go, because the face pointer may have become stale or an "Image" child may
    // only now exist.
    if (e.childCount != owner->transform.ChildCount()) {
        e.id = owner->Id();
        e.childCount = owner->transform.ChildCount();
        e.named = owner->name == "Ddack" || owner->name == "Dem" ? Kind::Caption
                  : EffectLooks::Draws(owner->name)              ? Kind::Effect
                                                                 : Kind::Other;
        const engine::Transform* face = e.named == Kind::Other ? owner->transform.Find("Image") : nullptr;
        e.face = face ? face->gameObject : nullptr;
    }
    e.animator = &a;
    if (e.fired != a.FiredTriggers() || e.last != a.LastTrigger()) {
        // Both lists are compared before e.fired is overwritten below; the start and end of a
        // caption exist only as this difference between frames.
        bool animated = Has(a.FiredTriggers(), "isAnimated"), wasAnimated = Has(e.fired, "isAnimated");
        // An animator first seen with no fired triggers keeps changedAt at -1e9, so its timed
        // motions count as long over and nothing pulses or shakes on the first frame.
        if (e.seenFrame != 0 || !a.FiredTriggers().empty()) e.changedAt = now_;
        if (animated && !wasAnimated) e.captionStart = now_;
        if (!animated && wasAnimated) e.captionEnd = now_;
        e.captionRunning = animated;
        e.fired = a.FiredTriggers();
        e.last = a.LastTrigger();
        e.castleState = IsCastleState(e.last);
    }
    e.seenFrame = frame_;
    e.kind = e.named;
    if (e.kind == Kind::Other) {
        // Decided anew each frame because enabled can change: with its animator disabled, a castle
        // drops to the die rules if it has an "Image" child, else to no look.
        if (a.enabled && e.castleState)
            e.kind = Kind::Castle;
        else if (e.face)
            e.kind = Kind::Die;
    }
}

const AnimatorLooks::Entry* AnimatorLooks::Find(const engine::GameObject* object) const {
    if (byObject_.empty()) return nullptr;
    // the animator sits on the item, its parent or its grandparent
    for (int level = 0; level < 3 && object; ++level, object = ParentOf(object)) {
        auto it = byObject_.find(object);
        // Entries linger until the sweep, so one not refreshed this frame is passed over; its
        // animator pointer may no longer be valid.
        if (it != byObject_.end() && it->second.seenFrame == frame_) return &it->second;
    }
    return nullptr;
}

Look AnimatorLooks::LookOf(const engine::DrawItem& item) {
    Look look;
    const Entry* e = Find(item.object);
    if (!e || e->kind == Kind::Other) return look;
    const Entry& m = *e;
    double since = now_ - m.changedAt;

    if (e->kind == Kind::Caption) {
        // hidden until its trigger fires, then pops in and holds; its animation ends when the trigger
        // is reset, and it fades out then, leaving nothing over the board
        double t = now_ - m.captionStart;
        // Normally the fade runs from 0.9 s to 1.1 s after the start. A reset at 0.5 s brings it
        // forward, so the caption is gone at 0.7 s. While the trigger is set, captionEnd belongs
        // to an earlier showing and is ignored.
        double fadeFrom = m.captionStart + CAPTION_TIME - CAPTION_FADE;
        if (!m.captionRunning) fadeFrom = std::min(fadeFrom, m.captionEnd);
        double fading = (now_ - fadeFrom) / CAPTION_FADE;
        look.ownAlpha = true;
        // A caption that never fired has its start at -1e9, which makes fading huge and hides it
        // here too.
        if (t < 0 || fading >= 1) {
            look.alpha = 0;
            return look;
        }
        look.moving = true;
        look.phase = Phase(t);
        if (t < 0.15) {
            float k = float(t / 0.15);
            // Shrinks from 1.8 to 1 while fading in: at 0.075 s, k is 0.5, the scale 1.4 and the
            // alpha 0.5.
            look.scale = 1.8f - 0.8f * k;
            look.alpha = k;
        }
        // Multiplied, not assigned, so a caption reset during its pop fades from the alpha it had
        // reached.
        if (fading > 0) look.alpha *= float(1 - fading);
        return look;
    }

    if (e->kind == Kind::Effect) {
        // Find also matches children of the effect's object; only the object itself moves.
        if (e->animator->gameObject != item.object) return look;
        const std::string& name = item.object->name;
        bool fired = !e->animator->FiredTriggers().empty();
        // The dynamite runs from the last change of its triggers, whichever they are; the others
        // run from "isAnimated" being fired.
        double start = name == "Dynamite Image" ? m.changedAt : m.captionStart;
        return EffectLooks::LookOf(name, fired, now_ - start);
    }

    if (e->kind == Kind::Castle) {
        // An override sprite wins over the state's picture, and children of the castle keep their
        // own look.
        if (e->animator->gameObject != item.object || !item.image || !item.image->overrideSprite.empty()) return look;
        const std::string& state = e->animator->LastTrigger();
        if (state == "isNormal") {
            // Look keeps only a pointer, so the string must outlive it; the file-level ids do, a
            // local string would not.
            look.sprite = &CASTLE_NORMAL_ID;
        } else if (state == "isClickable") {
            look.sprite = &CASTLE_CLICKABLE_ID;
            if (since < CLICKABLE_PULSE) {
                look.moving = true;
                look.phase = Phase(since);
                // 1.25 beats a second for 2.4 s make exactly 3 whole waves, so the pulse ends at
                // scale 1 without a jump. Change the rate and the duration together.
                look.scale = 1 + 0.06f * std::sin(float(since) * 2 * PI * 1.25f);
            }
        } else {
            look.sprite = state == "isDestroyable" ? &CASTLE_DESTROYABLE_ID : &CASTLE_DYING_ID;
            if (since < HIT_SHAKE) {
                look.moving = true;
                look.phase = Phase(since);
                // The swing starts at 5 degrees and fades to 0 at 0.45 s, so the castle comes to
                // rest upright wherever the wave stands.
                float fade = float(1 - since / HIT_SHAKE);
                look.rotation = 5 * fade * std::sin(float(since) * 2 * PI * 9);
            }
        }
        return look;
    }

    // a die: the animator sits on the die, its picture and number are its children
    if (e->animator->gameObject != item.object && e->animator->gameObject != ParentOf(item.object)) return look;
    const auto& fired = e->animator->FiredTriggers();
    // The number and other children also reach this point; they share the selected die's growth
    // below but never its picture or spin.
    bool isImage = item.image != nullptr && item.object == e->face; // the die's face, not its extras
    if (isImage && item.image->color.a <= 0.001f && !Has(fired, "isAnimated")) {
        // a used die is gone from the hand; an empty slot keeps its place
        look.sprite = &DIE_USED_ID;
        look.ownAlpha = true;
        look.alpha = 0.85f;
    } else if (Has(fired, "isAnimated")) {
        if (isImage) {
            look.sprite = &DIE_ROLLING_ID;
            look.moving = true;
            look.phase = Phase(since);
            // Two turns a second; since 0.75 s gives 540 degrees, wrapped to 180.
            look.rotation = float(std::fmod(since * 720.0, 360.0));
        }
    } else if (Has(fired, "isClicked")) {
        if (isImage) look.sprite = &DIE_SELECTED_ID;
        // Grows to 1.08 within 0.12 s and holds that size while "isClicked" stays set; only the
        // growth counts as moving.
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
