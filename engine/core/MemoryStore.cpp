/*
 * Holds typed values in a map and decides when a write is redundant or must be refused. SetFloat
 * screens its value through StorableFloat before Put, while Holds lets a caller ask first whether
 * a write would change anything.
 */
#include "engine/core/MemoryStore.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstring>

namespace engine {

bool StorableFloat(const char* store, const std::string& key, float value) {
    if (std::isfinite(value)) return true;
    log::Error().error("Key-value store {}: refused to store {} under key '{}'; it keeps its value",
                       store, value, key);
    return false;
}

bool MemoryStore::Holds(const std::string& key, const Value& value) const {
    auto it = values_.find(key);
    // The type is part of the value: int 1 and float 1.0 differ here, so replacing one with the
    // other counts as a change.
    if (it == values_.end() || it->second.index() != value.index()) return false;
    if (const float* f = std::get_if<float>(&value)) {
        // Bits, not ==: -0.0 and 0.0 are different values to store.
        const float old = std::get<float>(it->second);
        return std::memcmp(&old, f, sizeof old) == 0;
    }
    return it->second == value;
}

void MemoryStore::SetFloat(const std::string& key, float value) {
    if (StorableFloat("in memory", key, value)) Put(key, value);
}

std::optional<KeyValueStore::Value> MemoryStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
