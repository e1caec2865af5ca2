/*
 * Caches the maker's first result; even an empty one is kept.
 */
#include "engine/audio/LazySamples.h"

namespace engine {

const std::vector<int16_t>& LazySamples::Get() {
    if (!made_) made_ = make_();
    return *made_;
}

}  // namespace engine
