#pragma once
// Tweens: timed changes of a value bound to a target object; sequences of them with
// intervals and callbacks. A tween whose target is gone ends without writing.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class CanvasGroup;
class Image;
class Text;

enum class LoopType { Restart, Yoyo };

struct TweenNode;

class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(uint64_t id) : id_(id) {}

    TweenRef& SetEase(Ease ease);
    TweenRef& SetDelay(float seconds);
    TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: without end
    TweenRef& OnStart(std::function<void()> fn);
    TweenRef& OnUpdate(std::function<void()> fn);
    TweenRef& OnComplete(std::function<void()> fn);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    void Restart();
    void Complete() { Kill(true); }

    [[nodiscard]] bool IsActive() const;   // not yet killed or finished
    [[nodiscard]] bool IsPlaying() const;  // active and not paused
    [[nodiscard]] float Duration() const;  // one loop, delay included
    [[nodiscard]] uint64_t Id() const { return id_; }

protected:
    [[nodiscard]] TweenNode* Node() const;
    uint64_t id_ = 0;
};

class Sequence : public TweenRef {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : TweenRef(id) {}
    Sequence& Append(TweenRef tween);           // after everything so far
    Sequence& Join(TweenRef tween);             // together with the last appended
    Sequence& Insert(float at, TweenRef tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
};

class TweenManager {
public:
    static TweenManager& Get();
    static void Reset();
    ~TweenManager();

    void Update(float dt);
    [[nodiscard]] size_t ActiveCount() const;
    // Active and not paused: these move on the next update.
    [[nodiscard]] size_t PlayingCount() const;
    // Seconds until a playing tween next changes anything (0: one is moving; infinity: none plays). A sequence
    // resting in an interval needs no frames until the interval ends.
    [[nodiscard]] double SecondsUntilChange() const;
    // Kills every tween bound to the target; returns how many.
    int KillTweensOf(ObjectId target, bool complete = false);

    // Building blocks for the factories.
    TweenRef Create(ObjectId target, float duration, std::function<void()> capture, std::function<void(float)> apply);
    Sequence CreateSequence(ObjectId owner);
    [[nodiscard]] TweenNode* Find(uint64_t id) const;
    std::unique_ptr<TweenNode> TakeRoot(uint64_t id);  // when a tween joins a sequence
    void Unindex(TweenNode* node);

private:
    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<TweenNode>> roots_;
    std::unordered_map<uint64_t, TweenNode*> index_;
};

// Factories: start at once, with the default ease.
namespace Tweens {
TweenRef Move(Transform& t, Vec3 to, float duration);
TweenRef MoveX(Transform& t, float to, float duration);
TweenRef MoveY(Transform& t, float to, float duration);
TweenRef LocalMove(Transform& t, Vec3 to, float duration);
TweenRef LocalMoveX(Transform& t, float to, float duration);
TweenRef LocalMoveY(Transform& t, float to, float duration);
TweenRef Scale(Transform& t, Vec3 to, float duration);
TweenRef Scale(Transform& t, float to, float duration);
TweenRef Rotate(Transform& t, Vec3 eulerTo, float duration);
TweenRef Fade(CanvasGroup& g, float to, float duration);
TweenRef Fade(Image& image, float to, float duration);
TweenRef Fade(Text& text, float to, float duration);
TweenRef ColorTo(Image& image, Color to, float duration);
TweenRef ColorTo(Text& text, Color to, float duration);
TweenRef Float(ObjectId owner, float from, float to, float duration, std::function<void(float)> setter);
TweenRef ShakePosition(Transform& t, float duration, float strength, int vibrato = 10);
// A callback after delay seconds, bound to owner (or to nothing when owner is empty).
TweenRef DelayedCall(float delay, std::function<void()> fn, ObjectId owner = {});
Sequence NewSequence(ObjectId owner = {});
int Kill(ObjectId target, bool complete = false);
}  // namespace Tweens

}  // namespace engine
