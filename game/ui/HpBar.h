#pragma once
// A hit-point bar over a monster: a frame, a dark back and a fill that shrinks from the
// right, all flat quads turned to face the main camera. Hidden while the monster is unhurt
// or dead (a road full of full bars hides the monsters), always shown for a boss.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace engine {
class MeshRenderer;
}

namespace vantrel {

class MonsterBase;

class HpBar : public engine::Component {
  public:
    engine::Ref<MonsterBase> monster;
    engine::Ref<engine::MeshRenderer> frame;
    engine::Ref<engine::MeshRenderer> back;
    engine::Ref<engine::MeshRenderer> fill;
    float width = 1.2f;  // of the fill at full health, in the bar's own units

    HpBar() = default;
    HpBar(const HpBar& other) = default;

    void LateUpdate() override;

    // Share of hit points left, 0 to 1 (0 without hit points at all).
    static float Share(const MonsterBase& m);

  private:
    void Show(bool on);
    float CurrentShare(const MonsterBase& m);
    float shownShare_ = -1.0f;
    int shown_ = -1;  // the meshes' state as last set: 0 off, 1 on, -1 not set yet
    // The hit points the share was worked out from: converting them to floating point is
    // most of a bar's frame, and they change only when the monster is hit or healed.
    boost::multiprecision::cpp_int seenHp_ = -1;
    boost::multiprecision::cpp_int seenMaxHp_ = -1;
    float seenShare_ = 0.0f;
};

}  // namespace vantrel
