#pragma once
// Clip animation by name: one clip plays at a time, for its length (wrap once) or over and
// over (loop), at its own speed, on the world's scaled clock.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

enum class WrapMode { Once, Loop };

class Animation : public Component {
  public:
    struct Clip {
        std::string name;
        float length = 1.0f;
        WrapMode wrap = WrapMode::Once;
        float speed = 1.0f;
        float time = 0.0f;
    };

    void AddClip(std::string name, float length, WrapMode wrap = WrapMode::Once);
    bool HasClip(const std::string& name) const { return Find(name) != nullptr; }

    // Stops the playing clip and starts this one from its beginning; false for a missing clip.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return playing_ >= 0; }
    const std::string& PlayingClip() const;

    void SetSpeed(const std::string& name, float speed);
    float Speed(const std::string& name) const;
    float Time(const std::string& name) const;  // seconds into the clip while it plays

    void Update() override;

  private:
    const Clip* Find(const std::string& name) const;
    Clip* Find(const std::string& name);

    std::vector<Clip> clips_;
    int playing_ = -1;
};

}  // namespace engine
