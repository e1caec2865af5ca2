#pragma once
// Puts a web client into the frame loop: its Poll() runs with the delayed calls and tweens
// (AfterUpdate), so web results reach their callbacks on the game thread during a frame.
#include "engine/core/World.h"
#include "engine/net/IWebClient.h"

#include <memory>

namespace engine {

class WebSystem : public WorldSystem {
  public:
    // Without a client the libcurl client is made.
    explicit WebSystem(std::unique_ptr<IWebClient> client = nullptr);

    IWebClient& client() { return *client_; }
    void AfterUpdate() override { client_->Poll(); }

  private:
    std::unique_ptr<IWebClient> client_;
};

}  // namespace engine
