/*
 * Reads a table of slot rows as merge slots followed by firing positions, and answers where each
 * stands, how it unlocks and what it costs. The constructor counts the merge rows, and Number and
 * Find use that count to convert between ids and table keys. This relies on keys running from 1
 * without gaps, merge rows first.
 */
#include "game/board/BoardLayout.h"

#include "game/data/GameAllData.h"

namespace vantrel {

BoardLayout BoardLayout::Current() {
    return BoardLayout(GameAllData::Instance().GetBoardLayoutData());
}

BoardLayout::BoardLayout(const std::map<int, BoardSlot>& rows) : rows_(&rows) {
    for (const auto& [number, row] : rows)
        if (row.Kind == "merge") ++mergeSlots_;
}

int BoardLayout::Number(SlotId id) const {
    // With 12 merge slots, Merge(0) is number 1 and Firing(0) is number 13; Find(13) gives
    // Firing(0) back.
    return id.IsFiring() ? mergeSlots_ + id.index + 1 : id.index + 1;
}

std::optional<SlotId> BoardLayout::Find(int number) const {
    if (number < 1 || number > slots()) return std::nullopt;
    if (number <= mergeSlots_) return SlotId::Merge(number - 1);
    return SlotId::Firing(number - mergeSlots_ - 1);
}

std::vector<SlotId> BoardLayout::All() const {
    std::vector<SlotId> out;
    out.reserve(rows_->size());
    // Find always has a value here, because n stays within 1 and slots().
    for (int n = 1; n <= slots(); ++n) out.push_back(*Find(n));
    return out;
}

std::vector<int> BoardLayout::FiringNumbers() const {
    std::vector<int> out;
    for (int i = 0; i < FiringPositions(); ++i) out.push_back(Number(SlotId::Firing(i)));
    return out;
}

const BoardSlot& BoardLayout::Row(SlotId id) const {
    // Throws std::out_of_range when the id has no row, so callers must pass an index the board
    // has.
    return rows_->at(Number(id));
}

glm::vec3 BoardLayout::Place(SlotId id) const {
    const BoardSlot& row = Row(id);
    return {static_cast<float>(row.X), 0.0f, static_cast<float>(row.Z)};
}

Unlock BoardLayout::UnlockOf(int firingIndex) const {
    const std::string& unlock = Row(SlotId::Firing(firingIndex)).Unlock;
    if (unlock == "weaponLevel") return Unlock::AtWeaponLevel;
    if (unlock == "diamonds") return Unlock::ForDiamonds;
    // Any other text in the column, including none, means open from the start.
    return Unlock::AtStart;
}

bool BoardLayout::IsBought(SlotId id) const {
    // The kind is tested first, because a merge slot's index would otherwise be looked up as a
    // firing position.
    return id.IsFiring() && UnlockOf(id.index) == Unlock::ForDiamonds;
}

int BoardLayout::Price(SlotId id) const {
    // Value is a price only for bought positions; for those opened by weapon level the same column
    // holds that level.
    return IsBought(id) ? Row(id).Value : 0;
}

int BoardLayout::PriceOfNumber(int number) const {
    const std::optional<SlotId> id = Find(number);
    return id ? Price(*id) : 0;
}

std::vector<SlotId> BoardLayout::Bought() const {
    std::vector<SlotId> out;
    for (int i = 0; i < FiringPositions(); ++i)
        if (UnlockOf(i) == Unlock::ForDiamonds) out.push_back(SlotId::Firing(i));
    return out;
}

std::optional<SlotId> BoardLayout::OpenedAtWeaponLevel(int weaponLevel) const {
    // If several positions name the same level, the one with the lowest index is returned.
    for (int i = 0; i < FiringPositions(); ++i)
        if (UnlockOf(i) == Unlock::AtWeaponLevel && Row(SlotId::Firing(i)).Value == weaponLevel)
            return SlotId::Firing(i);
    return std::nullopt;
}

int BoardLayout::WeaponLevelOf(int firingIndex) const {
    switch (UnlockOf(firingIndex)) {
        case Unlock::AtStart:
            return 1;
        case Unlock::AtWeaponLevel:
            return Row(SlotId::Firing(firingIndex)).Value;
        case Unlock::ForDiamonds:
            break;
    }
    return 0;
}

}  // namespace vantrel
