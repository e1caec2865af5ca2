#pragma once
// Templates of the weapon panels on the 720 x 1280 reference canvas: "UI/Arsenal",
// "UI/CompoundWeapons", "UI/FreeUpGrade" and "UI/Recover". Each has a full-screen blocker so
// nothing beneath can be tapped, and a "window" that pops in.
namespace engine {
class World;
}

namespace vantrel::content {

inline constexpr const char* kArsenalPanel = "UI/Arsenal";
inline constexpr const char* kCompoundWeaponsPanel = "UI/CompoundWeapons";
inline constexpr const char* kFreeUpGradePanel = "UI/FreeUpGrade";
inline constexpr const char* kRecoverPanel = "UI/Recover";

// Safe to call more than once.
void RegisterWeaponPanels(engine::World& world);

}  // namespace vantrel::content
