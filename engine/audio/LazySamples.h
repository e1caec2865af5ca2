#pragma once
// Samples made by code instead of read from a file (synthesised sounds). They are made on first
// need, so a silent backend never pays for them. A backend may ask for them on a worker thread
// (AudioBackend::Prepare) as long as nothing else asks until that worker is done: the maker must
// not touch the world.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class LazySamples {
  public:
    using Maker = std::function<std::vector<int16_t>()>;
    explicit LazySamples(Maker make) : make_(std::move(make)) {}
    LazySamples(const LazySamples&) = delete;
    LazySamples& operator=(const LazySamples&) = delete;

    // The samples, made now on the first call.
    const std::vector<int16_t>& Get();

  private:
    Maker make_;
    std::optional<std::vector<int16_t>> made_;
};

}  // namespace engine
