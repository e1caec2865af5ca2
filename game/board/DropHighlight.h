#pragma once
// While a weapon is dragged, lights the slot under the pointer when the drop would take (gold
// for a merge, pale blue for a move or swap) and swells the sell area when the pointer is on
// it. One marker moves from slot to slot, so the slots carry nothing of their own.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/board/DropPreview.h"

namespace vantrel {

// What a copy of DropHighlight carries.
struct DropHighlightSettings {
    engine::ObjectRef marker;  // a flat glow laid on the hovered slot; its mesh is tinted
};

// DropHighlight's own run-time bookkeeping; a copy starts from these values.
struct DropHighlightOwnState {
    DropTake shown_ = DropTake::None;
    bool binLit_ = false;
    float pulse_ = 0.0f;
};

class DropHighlight : public engine::Component,
                      public DropHighlightSettings,
                      private engine::FreshOnCopy<DropHighlightOwnState> {
  public:
    DropHighlight() = default;

    void LateUpdate() override;

    // What the marker shows now (tests, state dump).
    DropTake shown() const { return shown_; }
    bool binLit() const { return binLit_; }

  private:
    void LightBin(bool on);
};

}  // namespace vantrel
