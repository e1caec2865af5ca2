#pragma once
// The in-memory store behind MakeMemoryStore(); the SQLite store also keeps one as its read
// cache, so both give the same answers for types and defaults.
#include "engine/core/KeyValueStore.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

namespace engine {

class MemoryStore final : public KeyValueStore {
  public:
    // True when `value` is what `key` holds already, bit for bit, so a write can be skipped.
    bool Holds(const std::string& key, const Value& value) const;
    void Put(const std::string& key, Value value) { values_[key] = std::move(value); }

    void SetInt(const std::string& key, int value) override { Put(key, value); }
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override { Put(key, value); }

    int GetInt(const std::string& key, int defaultValue = 0) const override {
        return Get(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override {
        return Get(key, defaultValue);
    }
    std::string GetString(const std::string& key,
                          const std::string& defaultValue = "") const override {
        return Get(key, defaultValue);
    }
    std::optional<Value> Find(const std::string& key) const override;

    bool HasKey(const std::string& key) const override { return values_.contains(key); }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }

    const std::unordered_map<std::string, Value>& values() const { return values_; }

  private:
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const {
        auto it = values_.find(key);
        if (it == values_.end()) return defaultValue;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    }

    std::unordered_map<std::string, Value> values_;
};

// False, with an error-log line naming the key and the store, for NaN and infinity: no
// store keeps them (SQLite would turn NaN into NULL, which reads back as 0).
bool StorableFloat(const char* store, const std::string& key, float value);

}  // namespace engine
