#pragma once
// Listeners with arguments, each kept under an owner so it can be taken off again. A listener
// added during a call waits for the next one; one removed during a call is skipped.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace vantrel {

template <class... Args>
class ActionList {
  public:
    using Action = std::function<void(Args...)>;

    void Add(const void* owner, Action action) {
        if (action) actions_.emplace_back(owner, std::move(action));
    }
    // Every action added under owner.
    void Remove(const void* owner) {
        for (auto& entry : actions_)
            if (entry.first == owner) entry.second = nullptr;
        if (depth_ == 0) Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = actions_.size();
        try {
            for (std::size_t i = 0; i < count; ++i)
                if (actions_[i].second) actions_[i].second(args...);
        } catch (...) {
            if (--depth_ == 0) Compact();
            throw;
        }
        if (--depth_ == 0) Compact();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : actions_)
            if (entry.second) ++n;
        return n;
    }

  private:
    void Compact() {
        std::erase_if(actions_, [](const auto& entry) { return !entry.second; });
    }
    std::vector<std::pair<const void*, Action>> actions_;
    int depth_ = 0;
};

}  // namespace vantrel
