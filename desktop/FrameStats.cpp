/*
 * Keeps step and render times as two parallel vectors in seconds, and works out millisecond
 * percentiles only when the summary is asked for.
 */
#include "desktop/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine::desktop {

// Sorts its own copy, so the caller's frame order survives.
double Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // For five values, 50 percent gives ceil(2.5) = 3, the third smallest; 0 percent gives rank 0,
    // raised to 1 to stay inside the vector.
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(values.size()));
    const size_t i = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size())));
    return values[i - 1];
}

void FrameStats::Add(double stepSec, double renderSec) {
    step_.push_back(stepSec);
    render_.push_back(renderSec);
}

std::string FrameStats::Summary() const {
    // Adds up each frame first, because the percentiles of the two parts need not sum to the
    // percentile of the whole.
    std::vector<double> frame(step_.size());
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = step_[i] + render_[i];
    auto ms = [](const std::vector<double>& v, double p) { return Percentile(v, p) * 1000.0; };
    return fmt::format(
        "{} frames: frame median {:.2f} ms, p99 {:.2f} ms; world step median {:.2f} ms, p99 "
        "{:.2f} ms; render (CPU+GPU) median {:.2f} ms, p99 {:.2f} ms",
        frames(), ms(frame, 50), ms(frame, 99), ms(step_, 50), ms(step_, 99), ms(render_, 50),
        ms(render_, 99));
}

}  // namespace engine::desktop
