/*
 * Turns a layout id, a slot number or a firing index into the component held by the controller.
 * Each lookup ends in Entry, so an index outside the list or a number the layout does not know
 * gives null.
 */
#include "game/board/BoardSlots.h"

#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"

namespace vantrel {

namespace {
template <class T>
T* Entry(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}
}  // namespace

WeaponsPlatform* SlotAt(const CombineController& board, SlotId id) {
    // A firing position is a WeaponsPlatform too, so its pointer converts to the return type.
    if (id.IsFiring()) return Entry(board.playerPlatforms, id.index);
    return Entry(board.weaponsPlatforms, id.index);
}

WeaponsPlatform* SlotNumbered(const CombineController& board, const BoardLayout& layout,
                              int number) {
    const std::optional<SlotId> id = layout.Find(number);
    return id ? SlotAt(board, *id) : nullptr;
}

PlayerPlatform* PositionAt(const CombineController& board, int firingIndex) {
    return Entry(board.playerPlatforms, firingIndex);
}

}  // namespace vantrel
