#pragma once
// Small lookups shared by the board controller's source files, nobody else.
#include "engine/core/GameObject.h"
#include "game/board/BoardLayout.h"
#include "game/board/BoardLinks.h"
#include "game/board/WeaponsPlatform.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>

namespace vantrel::combine_detail {

inline const glm::vec3 kDragLift(0.1f, 0.1f, 0.1f);

inline bool NameHas(const WeaponsPlatform& slot, const char* text) {
    return slot.gameObject().name().find(text) != std::string::npos;
}

// A firing position that is bought with diamonds rather than unlocked by merging.
inline bool IsBoughtPosition(const WeaponsPlatform& slot) {
    const BoardLayout layout = BoardLayout::Current();
    const std::optional<SlotId> id = layout.Find(slot.nameId);
    return id && layout.IsBought(*id);
}

inline WeaponsPlatform* SlotOf(const board::BoardHit& hit) {
    return hit.object ? hit.object->GetComponent<WeaponsPlatform>() : nullptr;
}

}  // namespace vantrel::combine_detail
