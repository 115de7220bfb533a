#pragma once
// Easing curves: pure functions from linear progress to eased progress.
namespace engine {

enum class Ease { Default, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack, InBack, OutBounce };

// t in [0, 1]; Default is OutQuad.
[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace engine
