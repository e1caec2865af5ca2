#pragma once
// A list of listeners called in the order they were added (a button's onClick, a toggle's
// onValueChanged). Listeners are copied with their widget; a copied template's listeners
// still point wherever they pointed, so add object-specific ones after Instantiate.
#include <functional>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Calls a snapshot, so a listener may add or remove listeners while it runs.
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& fn : snapshot) fn(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine::ui
