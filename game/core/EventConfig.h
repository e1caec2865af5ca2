#pragma once
// Names of the events on the bus; each value is its own name.
namespace vantrel {

struct EventConfig {
    // data: int, the weapon level whose price was raised, or 0 after the gold display redrew.
    static constexpr const char* UpgradeWeaponUpdate = "UpgradeWeaponUpdate";
    // data: none. Nobody raises or listens to it.
    static constexpr const char* BuyWeaponUpdate = "BuyWeaponUpdate";
    // data: bool, true = monsters may spawn.
    static constexpr const char* SetSpawnMonster = "SetSpawnMonster";
    // data: int 0.
    static constexpr const char* AnewInitialized = "AnewInitialized";
};

}  // namespace vantrel
