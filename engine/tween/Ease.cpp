/*
 * Turns linear progress into eased progress by handing it to the matching tweeny curve, run from 0
 * to 1. Input outside 0..1 is clamped and both ends return early, so the curves see only values
 * strictly between them. A separate table gives the printable name of each curve.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>

namespace engine::tween {

namespace {
// The argument only carries the curve's type, so callers can pass tweeny's constants without
// spelling out a template parameter.
template <class E>
float Run(E, float t) {
    return E::template run<float>(t, 0.0f, 1.0f);
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The curves are exact at the ends; rounding in the formulas must not leave a tween short.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Reached only by a value cast from outside the enumerators, which then moves linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so both lists must keep the same order: InBack is 13 in
    // each. A curve inserted in one alone shifts the later names.
    static constexpr std::string_view kNames[] = {
        "Linear",       "InSine",   "OutSine",   "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic",  "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart",   "InBack",   "OutBack",   "InOutBack",  "InElastic", "OutElastic",
        "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};
    // A negative value becomes a huge unsigned index, so the one comparison below rejects both
    // directions.
    const auto i = static_cast<size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine::tween
