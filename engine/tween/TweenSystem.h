#pragma once
// The world's tween manager: runs every tween once per frame with the delayed calls and
// routines (AfterUpdate), on scaled time unless a tween asks for unscaled time.
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::tween {

struct TweenData;

class TweenSystem : public WorldSystem {
  public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // The world's tween system, added on first use.
    static TweenSystem& Of(World& world);
    // The current world's, or null without a current world or system.
    static TweenSystem* Current();

    void AfterUpdate() override;

    size_t ActiveCount() const;  // running or paused, sequences counted once with their tweens
    void KillAll(bool complete = false);
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    World& world() const { return world_; }

    // ---- used by the tween handles and builders
    TweenData& Create(int kind, float duration);
    TweenData* Find(uint64_t id) const;
    void Kill(TweenData& d, bool complete);
    void SetNested(TweenData& child, TweenData& parent);
    // Runs action on every live top-level tween that match accepts; returns how many.
    int ForEachMatching(const std::function<bool(const TweenData&)>& match,
                        const std::function<void(TweenData&)>& action);

  private:
    void Advance(TweenData& d, double dt);
    void Compact();
    void Erase(TweenData& d);
    void GrowFree();
    std::vector<TweenData*> TakeWalk();
    void GiveWalk(std::vector<TweenData*> roots);

    using Map = std::unordered_map<uint64_t, std::unique_ptr<TweenData>>;
    using Node = Map::node_type;

    World& world_;
    Ease defaultEase_ = kDefaultEase;
    Map all_;
    std::vector<TweenData*> roots_;  // top-level tweens in creation order
    // Ended tweens with their map entries, taken by the next ones: a warm world tweens
    // without the heap.
    std::vector<Node> freeNodes_;
    std::vector<TweenData*> gone_;  // of one compaction
    std::vector<TweenData*> walk_;  // of one walk over the tweens
};

}  // namespace engine::tween
