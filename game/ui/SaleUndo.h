#pragma once
// The "undo" button beside the sell area: for a few seconds after a weapon is sold it gives the
// weapon back and takes the sale's gold back. Only the latest sale can be taken back.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

#include <memory>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace vantrel {

struct GoldCredit;

// What a copy of SaleUndo carries.
struct SaleUndoSettings {
    engine::ObjectRef button;             // shown while a sale can be taken back
    engine::Ref<engine::ui::Text> label;  // "UNDO 4"
};

// SaleUndo's own run-time bookkeeping; a copy starts from these values.
struct SaleUndoOwnState {
    int slotId_ = 0;
    int level_ = 0;
    std::shared_ptr<GoldCredit> credit_;
    double untilSec_ = 0.0;
};

class SaleUndo : public engine::Component,
                 public SaleUndoSettings,
                 private engine::FreshOnCopy<SaleUndoOwnState> {
  public:
    static engine::WorldInstance<SaleUndo> instance;
    static constexpr float kUndoSec = 5.0f;  // game seconds

    SaleUndo() = default;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A sale just made from slot number `slotId`; `credit` follows its payment.
    void Sold(int slotId, int level, std::shared_ptr<GoldCredit> credit);
    // Gives the weapon back (to its own slot when that is still free, else the first free merge
    // slot) and takes the gold back. False, with a toast, when there is no room or the gold has
    // been spent; the sale can then still be taken back while its time lasts.
    bool Undo();
    bool CanUndo() const { return credit_ != nullptr; }

  private:
    void Forget();
};

}  // namespace vantrel
