#pragma once
// The board's shape, read from the layout table ("config/BoardLayout"): its merge slots, its
// firing positions, where each stands and how each position gets its soldier. Slot numbers
// (the slots' object names and the saved "BoxWeaponLevel"/"BoxHaveMan" keys) run over the
// merge slots first, then the firing positions; only the layout turns a kind and an index
// into a number and back.
#include "game/data/ConfigRows.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vantrel {

enum class SlotKind : uint8_t { Merge, Firing };

// A slot by its kind and its index among the slots of that kind, from 0.
struct SlotId {
    SlotKind kind = SlotKind::Merge;
    int index = 0;

    static constexpr SlotId Merge(int i) { return {SlotKind::Merge, i}; }
    static constexpr SlotId Firing(int i) { return {SlotKind::Firing, i}; }
    constexpr bool IsFiring() const { return kind == SlotKind::Firing; }
    friend constexpr bool operator==(SlotId, SlotId) = default;
};

// How a firing position gets its soldier.
enum class Unlock : uint8_t {
    AtStart,        // from the first start on
    AtWeaponLevel,  // by the new-weapon panel of that best weapon level
    ForDiamonds,    // bought on its unlock panel
};

class BoardLayout {
  public:
    // The shipped layout; no slots at all when its table cannot be read (reported there).
    static BoardLayout Current();
    // The rows must outlive the layout; they are checked by the table reader.
    explicit BoardLayout(const std::map<int, BoardSlot>& rows);

    int MergeSlots() const { return mergeSlots_; }
    int FiringPositions() const { return slots() - mergeSlots_; }
    int Slots() const { return slots(); }

    int Number(SlotId id) const;
    // The slot of a number, if the board has it.
    std::optional<SlotId> Find(int number) const;
    // Every slot, in number order.
    std::vector<SlotId> All() const;
    // The firing positions' slot numbers, in order.
    std::vector<int> FiringNumbers() const;

    glm::vec3 Place(SlotId id) const;
    Unlock UnlockOf(int firingIndex) const;
    bool IsBought(SlotId id) const;
    // Diamonds for a bought position, 0 for every other slot.
    int Price(SlotId id) const;
    int PriceOfNumber(int number) const;
    // The bought firing positions, in number order.
    std::vector<SlotId> Bought() const;
    // The firing position the new-weapon panel of this best weapon level opens, if one.
    std::optional<SlotId> OpenedAtWeaponLevel(int weaponLevel) const;
    // Best weapon level that opens a firing position (1 for one open from the start), or 0 for
    // a bought one.
    int WeaponLevelOf(int firingIndex) const;

  private:
    int slots() const { return static_cast<int>(rows_->size()); }
    const BoardSlot& Row(SlotId id) const;

    const std::map<int, BoardSlot>* rows_;
    int mergeSlots_ = 0;
};

}  // namespace vantrel
