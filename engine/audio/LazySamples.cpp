#include "engine/audio/LazySamples.h"

namespace engine {

void LazySamples::StartInBackground() {
    if (made_ || pending_.valid()) return;
    pending_ = std::async(std::launch::async, make_);
}

const std::vector<int16_t>& LazySamples::Get() {
    if (!made_) made_ = pending_.valid() ? pending_.get() : make_();
    return *made_;
}

}  // namespace engine
