#pragma once
// One merge slot of the board: nothing, a box, or a weapon model. Firing positions extend it.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/data/ConfigRows.h"

#include <map>

namespace engine {
class Animator;
}

namespace vantrel {

// What a copy of WeaponsPlatform carries.
struct WeaponsPlatformSettings {
    int level = 1;        // weapon level of the weapon, or of the box's contents
    bool isEquip = true;  // usable: no box on it (a firing position: landed soldier)
    engine::Ref<engine::Animator> imageAni;  // floor picture: "show", "select", "equip"
    int nameId = 0;                          // slot number, from the object's name
    int boxLv = 0;
};

// What WeaponsPlatform gathers while it runs; a copy starts from these values.
struct WeaponsPlatformState {
    engine::ObjectRef weapons;  // the weapon model on the slot, or empty
    bool isHave = false;        // a weapon stands on the slot
    engine::ObjectRef box;      // the box on the slot, or empty
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    const std::map<int, ZuanShiQiang>* zuanShiQiang = nullptr;
    // A saved weapon level this slot could not build at restore (a broken table or model):
    // the board save keeps it while the slot stays empty, so the weapon is not lost for good.
    int unrestoredLevel = 0;
};

class WeaponsPlatform : public engine::Component,
                        public WeaponsPlatformSettings,
                        public engine::FreshOnCopy<WeaponsPlatformState> {
  public:
    WeaponsPlatform() = default;

    void Awake() override;
    void Start() override;

    void CreateBox(int lv, int boxlv);
    void CreateBoxRand(int boxlv);
    void ReleaseBox();
    void AutoUpBox();
    void RemoveBox();
    // The red box's reward: removes that box if it is still here, queues three of its level.
    void DelayToOpen(const engine::ObjectRef& redBox, int lv);
    virtual void CreateWeapon(int lv);

    virtual void IsShowUI(bool isshow);
    virtual void SelectWeapon();
    virtual void ReturnWeapon();
    virtual void DownWeapon(WeaponsPlatform& select);
    virtual void DelectWeapon();
    virtual void RecycleWeapon();
    virtual void CombineWeapons(WeaponsPlatform& select);
    virtual void SwopWeapons(engine::ObjectRef model, int lv);
    virtual void PlayCommon();
    virtual void GameOverAnimation() {}
    virtual void RecoverAnimation() {}

    void PlayImageAni(int idx);
    void PlayImageCompound(int lv);
    void TipsCompound();
    void CancelCompound();
    void Show2dImage(bool isshow);

    // The slot holds a weapon model (isHave and a live model).
    bool HoldsWeapon() const { return isHave && weapons.Get() != nullptr; }
    // The level the board save stores for this slot; 0 for none.
    int SavedLevel() const { return HoldsWeapon() ? level : unrestoredLevel; }
    // Builds a saved weapon; remembers its level when it cannot be built.
    void RestoreWeapon(int lv);

  protected:
    // A copy of the model template "wuqi/<TuXiang>" of weapon level lv, or null (logged).
    engine::GameObject* MakeWeaponModel(int lv, engine::GameObject* parent);
    int WeaponId(int lv) const;
    // Empties both places and raises a weapon of the next level here; the caller then shows
    // this place's own image.
    void MergeWith(WeaponsPlatform& select);
};

}  // namespace vantrel
