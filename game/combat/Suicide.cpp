/*
 * Counts timing down by frame time and returns the object to the pool once it is below zero.
 */
#include "game/combat/Suicide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/PoolReturn.h"

namespace vantrel {

void Suicide::Update() {
    if (timing < 0.0f) {
        ReturnToPool(&gameObject());
        return;
    }
    timing -= time().deltaTime;
}

}  // namespace vantrel
