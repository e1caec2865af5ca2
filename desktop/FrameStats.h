#pragma once
// Frame times gathered by `--bench-frames`: the world's step and the rendering (CPU and GPU,
// the renderer having finished), summarised as median and 99th percentile.
#include <string>
#include <vector>

namespace engine::desktop {

class FrameStats {
  public:
    void Add(double stepSec, double renderSec);
    size_t frames() const { return step_.size(); }
    // One line: frame, step and render times in milliseconds.
    std::string Summary() const;

  private:
    std::vector<double> step_, render_;
};

// Nearest-rank percentile (0..100) of the values; 0 when there are none.
double Percentile(std::vector<double> values, double percent);

}  // namespace engine::desktop
