#pragma once
// Samples made by code instead of read from a file (synthesised sounds). They are made on first
// need, so a silent backend never pays for them, or ahead of it on a worker thread while the
// game starts up. The maker runs off the game thread: it must not touch the world. Everything
// else is called from the game thread.
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace engine {

class LazySamples {
  public:
    using Maker = std::function<std::vector<int16_t>()>;
    explicit LazySamples(Maker make) : make_(std::move(make)) {}
    LazySamples(const LazySamples&) = delete;
    LazySamples& operator=(const LazySamples&) = delete;

    // Starts making them on a worker thread, unless they are made or being made.
    void StartInBackground();
    // The samples: waits for the worker, or makes them here.
    const std::vector<int16_t>& Get();

  private:
    Maker make_;
    std::future<std::vector<int16_t>> pending_;
    std::optional<std::vector<int16_t>> made_;
};

}  // namespace engine
