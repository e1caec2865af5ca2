#include "engine/core/MemoryStore.h"

namespace engine {

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
