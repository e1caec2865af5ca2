/*
 * Carries scene objects across scene loads, with DonotDestroyOnLoad also destroying the object of
 * a later copy while the first is alive.
 */
#include "game/core/DonotDestroy.h"

#include "engine/core/GameObject.h"

namespace vantrel {

void DonotDestroy::Awake() {
    gameObject().DontDestroyOnLoad();
}

void DonotDestroyOnLoad::Awake() {
    DonotDestroyOnLoad* current = instance.Get();
    if (!current)
        instance = engine::Ref<DonotDestroyOnLoad>(this);
    else if (current != this)
        Destroy(&gameObject());
    gameObject().DontDestroyOnLoad();
}

}  // namespace vantrel
