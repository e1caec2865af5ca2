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
    // Index order matches the type codes the SQLite store writes to its `type` column.
    using Value = std::variant<int, float, std::string>;

    void Put(const std::string& key, Value value) { values_[key] = std::move(value); }

    void SetInt(const std::string& key, int value) override { Put(key, value); }
    void SetFloat(const std::string& key, float value) override { Put(key, value); }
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

    bool HasKey(const std::string& key) const override { return values_.contains(key); }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }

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

}  // namespace engine
