/*
 * Steps timed value changes frame by frame and nests them on timelines. The manager owns the
 * top-level nodes and moves each one on in Update; a ref holds just an id that is looked up on
 * every call, so once the node has been removed the call does nothing. Putting a tween in a
 * sequence moves its node out of the manager's list and into the sequence, which from then on
 * steps it with its own local time. Killing or finishing a node only flags it, and Update removes
 * flagged roots after its stepping loop, so callbacks may create, kill or restart tweens
 * meanwhile.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Frame times add up in floating point: a step that ends within this of a boundary has reached
// it, as with routine waits, so that a tween ends on the same frame at any frame rate.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

// One tween or one sequence. A sequence owns its children through items, so a whole tree moves by
// calling Goto on its root.
struct TweenNode {
    uint64_t id = 0;
    ObjectId target{};  // generation 0: bound to nothing
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Default;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    // Reads the start value on the first step past the delay, so the tween begins from where the
    // target is by then, not from where it was when the tween was made.
    std::function<void()> capture;
    std::function<void(float)> apply;
    std::function<void()> onStart, onUpdate, onComplete;

    bool isSequence = false;
    struct Item {
        // Seconds from the start of the sequence's loop; the sequence's own delay is not counted.
        double at = 0;
        std::unique_ptr<TweenNode> tween;
        std::function<void()> callback;
        // Matters for callbacks, which run once per loop; a tween item keeps its own progress.
        bool fired = false;
    };
    std::vector<Item> items;
    double length = 0;
    // Where Join puts its tween: the start of the last appended tween, or the end of an interval
    // appended after it.
    double lastStart = 0;

    // Time stepped so far, over all loops and with the delay included.
    double position = 0;
    int loop = 0;
    bool started = false, completed = false, killed = false, paused = false;

    [[nodiscard]] double Cycle() const { return isSequence ? length : duration; }
    // A cycle of zero length cannot repeat without end, so it counts as finite: with loops at -1
    // and no duration, Total is just the delay.
    [[nodiscard]] bool Endless() const { return loops < 0 && Cycle() > 0; }
    [[nodiscard]] double Total() const {
        return Endless() ? std::numeric_limits<double>::infinity() : delay + Cycle() * std::max(loops, 1);
    }
    [[nodiscard]] bool TargetGone() const { return target.generation != 0 && !IsObjectAlive(target); }

    // Leaves started set, so a replay neither captures nor calls onStart again and keeps the first
    // start value. Items go back last to first: if two of them move the same value, the start
    // value of the one added first is written last and stands.
    void Rewind() {
        position = 0;
        loop = 0;
        completed = false;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            it->fired = false;
            if (it->tween) it->tween->Rewind();
        }
        if (!isSequence && started && apply && !TargetGone()) apply(Evaluate(ease, 0));
    }

    void Finish() {
        // Set before the callback, so that a Restart from within it clears the flag and the tween
        // lives on.
        completed = true;
        if (onComplete) {
            auto fn = onComplete;  // it may kill this tween
            fn();
        }
    }

    // Moves forward to local time pos (delay included).
    void Goto(double pos) {
        if (killed || completed) return;
        // Checked before anything is captured or written, because the factories' functions hold
        // plain pointers into the target.
        if (TargetGone()) {
            killed = true;
            return;
        }
        position = pos;
        if (pos + TIME_EPSILON < delay) return;
        if (!started) {
            started = true;
            if (capture) capture();
            if (onStart) onStart();
        }
        // With delay 0.2, duration 0.5 and two loops, pos 0.8 gives t 0.6, loop index 1 and frac
        // 0.2, or 0.8 with Yoyo. At pos 1.2 the index reaches 2 and the tween is done: the index
        // goes back to 1 and frac is 1, which Yoyo turns into 0, the start value.
        double t = pos - delay;
        double cycle = Cycle();
        int maxLoops = Endless() ? std::numeric_limits<int>::max() : std::max(loops, 1);
        // Capped before the cast, since a huge quotient would not fit an int. A zero-length cycle
        // counts as all loops passed, so it ends on this step.
        int loopIndex = cycle > 0 ? static_cast<int>(std::min<double>(std::floor((t + TIME_EPSILON) / cycle), maxLoops))
                                  : maxLoops;
        bool done = loopIndex >= maxLoops;
        if (done) loopIndex = maxLoops - 1;
        if (isSequence) {
            int guard = 0;
            // A long frame can pass several loops. Each is run to its end, so that its remaining
            // callbacks fire, and is then rewound for the next; one step closes at most 10000.
            while (loop < loopIndex && guard++ < 10000) {  // close each loop that has passed
                RunItems(cycle);
                ++loop;
                for (auto it = items.rbegin(); it != items.rend(); ++it) {
                    it->fired = false;
                    if (it->tween) it->tween->Rewind();
                }
            }
            // Once done, t may lie well past the end, so the last loop is run at exactly its own
            // length.
            double local = done ? cycle : t - loopIndex * cycle;
            RunItems(local);
        } else {
            loop = loopIndex;
            double frac = done ? 1.0 : (cycle > 0 ? (t - loopIndex * cycle) / cycle : 1.0);
            if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) frac = 1 - frac;
            // The tolerance in the loop index can begin a loop a hair early and make frac slightly
            // negative, hence the clamp.
            if (apply) apply(Evaluate(ease, static_cast<float>(std::clamp(frac, 0.0, 1.0))));
        }
        if (onUpdate) onUpdate();
        if (done) Finish();
    }

    // Seconds from now during which stepping it would change nothing: its delay, or in a sequence the rest
    // between what it holds (an interval, a wait for a callback). 0 while something moves.
    [[nodiscard]] double Quiet() const {
        // With a listener for each step no rest is reported, not even during the delay.
        if (onUpdate) return 0;
        if (position + TIME_EPSILON < delay) return delay - position;
        double cycle = Cycle();
        if (!isSequence || cycle <= 0) return 0;
        double t = position - delay;
        // Take a tween over 0 to 1, an interval up to 3 and a tween over 3 to 4. At local 1.5 the
        // end of the loop is 2.5 away and the next tween 1.5, so the result is 1.5; at local 0.5
        // the first tween is moving and the result is 0.
        double local = t - std::floor((t + TIME_EPSILON) / cycle) * cycle;
        double quiet = cycle - local; // the loop ends or starts again
        for (const Item& item : items) {
            if (item.tween) {
                // A child counts as moving during its own delay too; an endless one has an
                // infinite end, so there is no rest once it has begun.
                double end = item.at + item.tween->Total();
                if (local + TIME_EPSILON < item.at)
                    quiet = std::min(quiet, item.at - local);
                else if (local + TIME_EPSILON < end)
                    return 0;
            } else if (!item.fired) {
                quiet = std::min(quiet, std::max(0.0, item.at - local));
            }
        }
        return std::max(0.0, quiet);
    }

    // Goes in the order the items were added, not by their times. A child gets the full time since
    // its start, even beyond its end, and so finishes by itself; a completed child ignores the
    // call.
    void RunItems(double local) {
        for (auto& item : items) {
            // The callback of an earlier item may have killed the sequence.
            if (killed) return;
            if (local + TIME_EPSILON < item.at) continue;
            if (item.tween) {
                item.tween->Goto(local - item.at);
            } else if (!item.fired) {
                // Set before the call: a callback that completes its own sequence comes back
                // through here and must not run a second time.
                item.fired = true;
                if (item.callback) {
                    auto fn = item.callback;
                    fn();
                }
            }
        }
    }
};

namespace {
std::unique_ptr<TweenManager>& Instance() {
    static auto m = std::make_unique<TweenManager>();
    return m;
}
}  // namespace

TweenManager& TweenManager::Get() { return *Instance(); }
// Drops all tweens without calling their callbacks. Refs made earlier must not be used afterwards,
// since ids count from 1 again.
void TweenManager::Reset() { Instance() = std::make_unique<TweenManager>(); }
// Defined here because destroying the owned nodes needs the full TweenNode type, which the header
// only declares.
TweenManager::~TweenManager() = default;

// Nothing is captured or written yet, which leaves the caller time to set ease, delay and loops or
// to hand the tween to a sequence. A negative duration counts as 0, and such a tween ends on its
// first step past the delay.
TweenRef TweenManager::Create(ObjectId target, float duration, std::function<void()> capture,
                              std::function<void(float)> apply) {
    auto node = std::make_unique<TweenNode>();
    node->id = nextId_++;
    node->target = target;
    node->duration = std::max(0.0f, duration);
    node->capture = std::move(capture);
    node->apply = std::move(apply);
    index_[node->id] = node.get();
    roots_.push_back(std::move(node));
    return TweenRef(roots_.back()->id);
}

// A node without a duration of its own; its length grows with what is added. If it is still empty
// at the next Update it finishes there, and later additions find no node.
Sequence TweenManager::CreateSequence(ObjectId owner) {
    TweenRef ref = Create(owner, 0, nullptr, nullptr);
    Find(ref.Id())->isSequence = true;
    return Sequence(ref.Id());
}

TweenNode* TweenManager::Find(uint64_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second;
}

// Leaves an empty slot instead of erasing, since Update or KillTweensOf may be walking roots_ by
// index; Update sweeps it out later. The id stays in the index, so refs still reach the tween
// inside its sequence.
std::unique_ptr<TweenNode> TweenManager::TakeRoot(uint64_t id) {
    for (auto& r : roots_) {
        if (r && r->id == id) {
            auto node = std::move(r);
            return node;
        }
    }
    return nullptr;
}

// Must run before the node is freed, as the index holds plain pointers. It goes down the tree
// because adopted children keep their entries.
void TweenManager::Unindex(TweenNode* node) {
    index_.erase(node->id);
    for (auto& item : node->items)
        if (item.tween) Unindex(item.tween.get());
}

void TweenManager::Update(float dt) {
    // Callbacks can add roots and make the vector reallocate, so the loop goes by index up to the
    // old count. A tween created during this pass takes its first step in the next Update.
    size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode* n = roots_[i].get();
        if (!n || n->killed || n->completed || n->paused) continue;
        n->Goto(n->position + dt);
    }
    auto dead = [](const std::unique_ptr<TweenNode>& n) { return !n || n->killed || n->completed; };
    for (auto& n : roots_)
        if (n && dead(n)) Unindex(n.get());
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), dead), roots_.end());
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(roots_.begin(), roots_.end(), [](const auto& n) {
        return n && !n->killed && !n->completed;
    }));
}

size_t TweenManager::PlayingCount() const {
    return static_cast<size_t>(std::count_if(
        roots_.begin(), roots_.end(), [](const auto& n) { return n && !n->killed && !n->completed && !n->paused; }));
}

double TweenManager::SecondsUntilChange() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& n : roots_)
        if (n && !n->killed && !n->completed && !n->paused) soonest = std::min(soonest, n->Quiet());
    return soonest;
}

// Goes through the roots, so a sequence is matched by its owner and takes the tweens it holds with
// it. Completing can run callbacks that add tweens; those lie beyond count and are left alone.
int TweenManager::KillTweensOf(ObjectId target, bool complete) {
    int killed = 0;
    size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode* n = roots_[i].get();
        if (n && n->target == target && !n->killed && !n->completed) {
            TweenRef(n->id).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// --- TweenRef ---

TweenNode* TweenRef::Node() const { return id_ ? TweenManager::Get().Find(id_) : nullptr; }

TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* n = Node()) n->ease = ease;
    return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* n = Node()) n->delay = std::max(0.0f, seconds);
    return *this;
}
TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
    if (auto* n = Node()) {
        // 0 is taken as 1, and any negative count repeats without end.
        n->loops = loops == 0 ? 1 : loops;
        n->loopType = type;
    }
    return *this;
}
TweenRef& TweenRef::OnStart(std::function<void()> fn) {
    if (auto* n = Node()) n->onStart = std::move(fn);
    return *this;
}
TweenRef& TweenRef::OnUpdate(std::function<void()> fn) {
    if (auto* n = Node()) n->onUpdate = std::move(fn);
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* n = Node()) n->onComplete = std::move(fn);
    return *this;
}

void TweenRef::Kill(bool complete) {
    TweenNode* n = Node();
    if (!n || n->killed) return;
    if (complete && !n->completed) {
        // With no end to step to, the end value of a pass is written directly and onComplete is
        // not called. An endless sequence has no apply and just stops.
        if (n->Endless()) {
            n->killed = true;
            if (n->apply && !n->TargetGone()) {
                // the end value is reckoned from the start value, which it may not have taken yet
                if (!n->started && n->capture) n->capture();
                n->started = true;
                n->apply(1);
            }
            return;
        }
        // One step to the end does all that remains: the capture and onStart if it had not begun,
        // callbacks not yet fired, the end value and onComplete.
        n->Goto(n->Total());
    }
    // Set after the completing step as well, so a Restart called from onComplete does not keep the
    // tween alive here.
    n->killed = true;
}

void TweenRef::Pause() {
    if (auto* n = Node()) n->paused = true;
}
void TweenRef::Play() {
    if (auto* n = Node()) n->paused = false;
}
// Plays again with the delay counted anew. A completed tween can be restarted until Update sweeps
// it, for instance from its own onComplete; a killed one cannot.
void TweenRef::Restart() {
    if (auto* n = Node()) {
        if (n->killed) return;
        n->Rewind();
        n->paused = false;
    }
}

bool TweenRef::IsActive() const {
    TweenNode* n = Node();
    return n && !n->killed && !n->completed && !n->TargetGone();
}
bool TweenRef::IsPlaying() const {
    TweenNode* n = Node();
    // IsActive is false for a missing node, so n is not read when it is null.
    return IsActive() && !n->paused;
}
float TweenRef::Duration() const {
    TweenNode* n = Node();
    return n ? static_cast<float>(n->delay + n->Cycle()) : 0.0f;
}

// --- Sequence ---

static void AddItem(TweenNode* seq, double at, std::unique_ptr<TweenNode> tween, std::function<void()> callback) {
    TweenNode::Item item;
    item.at = at;
    if (tween) {
        // The length is fixed now, so delay, loops and duration must be settled before the tween
        // is added. At 1 with delay 0.5, duration 2 and three loops the end is 7.5; endless, it
        // would be 3.5.
        double end = at + tween->Total();
        if (std::isinf(end)) end = at + tween->delay + tween->Cycle();  // an endless child counts once
        seq->length = std::max(seq->length, end);
    } else {
        // A callback placed past the end makes the sequence longer, or the sequence would be over
        // before reaching it.
        seq->length = std::max(seq->length, at);
    }
    item.tween = std::move(tween);
    item.callback = std::move(callback);
    seq->items.push_back(std::move(item));
}

// Null when the id is unknown or the tween already sits in a sequence; the callers then change
// nothing.
static std::unique_ptr<TweenNode> Adopt(TweenRef tween) {
    return TweenManager::Get().TakeRoot(tween.Id());
}

Sequence& Sequence::Append(TweenRef tween) {
    if (auto* s = Node()) {
        double at = s->length;
        if (auto child = Adopt(tween)) {
            s->lastStart = at;
            AddItem(s, at, std::move(child), nullptr);
        }
    }
    return *this;
}
Sequence& Sequence::Join(TweenRef tween) {
    if (auto* s = Node())
        if (auto child = Adopt(tween)) AddItem(s, s->lastStart, std::move(child), nullptr);
    return *this;
}
// Does not touch lastStart, so a later Join still lines up with the last appended tween and not
// with this one.
Sequence& Sequence::Insert(float at, TweenRef tween) {
    if (auto* s = Node())
        if (auto child = Adopt(tween)) AddItem(s, at, std::move(child), nullptr);
    return *this;
}
// An interval is added length, not an item. After a tween of 1 s and an interval of 0.5, length
// and lastStart are both 1.5, so Join and Append would start at the same moment.
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Node()) {
        s->length += std::max(0.0f, seconds);
        s->lastStart = s->length;
    }
    return *this;
}
// Shifts items, length and lastStart alike, so that later Join and Append calls keep their place
// relative to what is already there.
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Node()) {
        double d = std::max(0.0f, seconds);
        for (auto& item : s->items) item.at += d;
        s->length += d;
        s->lastStart += d;
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = Node()) AddItem(s, s->length, nullptr, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (auto* s = Node()) AddItem(s, at, nullptr, std::move(fn));
    return *this;
}

// --- factories ---

namespace Tweens {

static ObjectId IdOf(const Transform& t) { return t.gameObject->Id(); }

TweenRef Move(Transform& t, Vec3 to, float duration) {
    // Shared because capture writes it and apply reads it, and each holds its own copies of what
    // it captures. The other factories that read a start value do the same.
    auto from = std::make_shared<Vec3>();
    Transform* tp = &t;
    return TweenManager::Get().Create(
        IdOf(t), duration, [=] { *from = tp->Position(); }, [=](float e) { tp->SetPosition(Lerp(*from, to, e)); });
}

// Each step reads the whole vector again and replaces one coordinate, so a tween on x and another
// on y can run together on one object. Axis 0 is x, any other value y.
static TweenRef MoveAxis(Transform& t, int axis, float to, float duration, bool local) {
    auto from = std::make_shared<float>();
    Transform* tp = &t;
    auto get = [=]() -> Vec3 { return local ? tp->localPosition : tp->Position(); };
    auto set = [=](Vec3 v) {
        if (local) tp->localPosition = v;
        else tp->SetPosition(v);
    };
    return TweenManager::Get().Create(
        IdOf(t), duration,
        [=] {
            Vec3 v = get();
            *from = axis == 0 ? v.x : v.y;
        },
        [=](float e) {
            Vec3 v = get();
            (axis == 0 ? v.x : v.y) = Lerp(*from, to, e);
            set(v);
        });
}

TweenRef MoveX(Transform& t, float to, float duration) { return MoveAxis(t, 0, to, duration, false); }
TweenRef MoveY(Transform& t, float to, float duration) { return MoveAxis(t, 1, to, duration, false); }
TweenRef LocalMoveX(Transform& t, float to, float duration) { return MoveAxis(t, 0, to, duration, true); }
TweenRef LocalMoveY(Transform& t, float to, float duration) { return MoveAxis(t, 1, to, duration, true); }

TweenRef LocalMove(Transform& t, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Transform* tp = &t;
    return TweenManager::Get().Create(
        IdOf(t), duration, [=] { *from = tp->localPosition; }, [=](float e) { tp->localPosition = Lerp(*from, to, e); });
}

TweenRef Scale(Transform& t, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    Transform* tp = &t;
    return TweenManager::Get().Create(
        IdOf(t), duration, [=] { *from = tp->localScale; }, [=](float e) { tp->localScale = Lerp(*from, to, e); });
}

TweenRef Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to, to, to), duration); }

// Angles are blended as plain numbers, not along the shorter turn: from 350 to 10 the halfway
// value is 180.
TweenRef Rotate(Transform& t, Vec3 eulerTo, float duration) {
    auto from = std::make_shared<Vec3>();
    Transform* tp = &t;
    return TweenManager::Get().Create(
        IdOf(t), duration, [=] { *from = tp->localEulerAngles; },
        [=](float e) { tp->localEulerAngles = Lerp(*from, eulerTo, e); });
}

TweenRef Fade(CanvasGroup& g, float to, float duration) {
    auto from = std::make_shared<float>();
    CanvasGroup* gp = &g;
    return TweenManager::Get().Create(
        g.gameObject->Id(), duration, [=] { *from = gp->alpha; }, [=](float e) { gp->alpha = Lerp(*from, to, e); });
}

TweenRef Fade(Image& image, float to, float duration) {
    auto from = std::make_shared<float>();
    Image* ip = &image;
    return TweenManager::Get().Create(
        image.gameObject->Id(), duration, [=] { *from = ip->color.a; },
        [=](float e) { ip->color.a = Lerp(*from, to, e); });
}

TweenRef Fade(Text& text, float to, float duration) {
    auto from = std::make_shared<float>();
    Text* tp = &text;
    return TweenManager::Get().Create(
        text.gameObject->Id(), duration, [=] { *from = tp->color.a; },
        [=](float e) { tp->color.a = Lerp(*from, to, e); });
}

// Writes the whole color, alpha included, so with a Fade on the same image the one stepped later
// in a frame decides the alpha.
TweenRef ColorTo(Image& image, Color to, float duration) {
    auto from = std::make_shared<Color>();
    Image* ip = &image;
    return TweenManager::Get().Create(
        image.gameObject->Id(), duration, [=] { *from = ip->color; }, [=](float e) { ip->color = Lerp(*from, to, e); });
}

TweenRef ColorTo(Text& text, Color to, float duration) {
    auto from = std::make_shared<Color>();
    Text* tp = &text;
    return TweenManager::Get().Create(
        text.gameObject->Id(), duration, [=] { *from = tp->color; }, [=](float e) { tp->color = Lerp(*from, to, e); });
}

// The start value is given, so there is nothing to capture. With an empty owner nothing ends the
// tween early, and whatever setter refers to must outlive it.
TweenRef Float(ObjectId owner, float from, float to, float duration, std::function<void(float)> setter) {
    return TweenManager::Get().Create(owner, duration, nullptr,
                                      [=](float e) { if (setter) setter(Lerp(from, to, e)); });
}

TweenRef ShakePosition(Transform& t, float duration, float strength, int vibrato) {
    auto origin = std::make_shared<Vec3>();
    auto offsets = std::make_shared<std::vector<Vec3>>();
    Transform* tp = &t;
    // One offset per shake step, at least one: vibrato 10 over 0.25 s gives 2.5, rounded up to 3,
    // with strengths fading as 1, 2/3 and 1/3.
    int steps = std::max(1, static_cast<int>(std::ceil(vibrato * duration)));
    return TweenManager::Get()
        .Create(
            IdOf(t), duration,
            [=] {
                *origin = tp->localPosition;
                offsets->clear();
                for (int i = 0; i < steps; ++i) {
                    float fade = 1.0f - float(i) / float(steps);  // the shake dies down
                    offsets->push_back(Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0) *
                                       (strength * fade));
                }
                // One entry more than there are steps; being zero, it brings the object back to
                // its origin at the end.
                offsets->push_back(Vec3::Zero());
            },
            [=](float e) {
                // With 3 steps, e at 0.5 gives f 1.5: halfway between offsets 1 and 2. At e 1 the
                // index is held at 2 and local is 1, which lands on the closing zero. The lookup
                // relies on e staying within 0 to 1, as the linear ease set below gives.
                float f = e * float(steps);
                int i = std::min(steps - 1, static_cast<int>(f));
                float local = f - float(i);
                tp->localPosition = *origin + Lerp((*offsets)[size_t(i)], (*offsets)[size_t(i) + 1], local);
            })
        .SetEase(Ease::Linear);
}

// Built as a sequence of an interval and a callback at its end. A delay of zero or less fires on
// the next Update, and if the owner is gone by then the callback does not run.
TweenRef DelayedCall(float delay, std::function<void()> fn, ObjectId owner) {
    Sequence s = TweenManager::Get().CreateSequence(owner);
    s.AppendInterval(delay).AppendCallback(std::move(fn));
    // Converting to TweenRef loses nothing, since a Sequence holds just the id.
    return s;
}

Sequence NewSequence(ObjectId owner) { return TweenManager::Get().CreateSequence(owner); }

int Kill(ObjectId target, bool complete) { return TweenManager::Get().KillTweensOf(target, complete); }

}  // namespace Tweens

}  // namespace engine
