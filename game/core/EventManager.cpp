/*
 * Keeps one shared handler list per event name and calls it in order. A dispatch holds its own
 * reference to the list, and changes to an existing list go through Writable. An entry goes with
 * its last handler, so HasEvent tells whether anyone listens.
 */
#include "game/core/EventManager.h"

namespace vantrel {

// The map holds one reference itself; more than one means a dispatch is running. The copy takes
// the old list's place in the map.
EventManager::List& EventManager::Writable(std::shared_ptr<List>& list) {
    if (list.use_count() > 1) list = std::make_shared<List>(*list);
    return *list;
}

void EventManager::AddListener(std::string_view eventName, OnEventHandler handler) {
    auto it = events.find(eventName);
    if (it == events.end()) {
        auto list = std::make_shared<List>();
        list->name = std::string(eventName);
        list->handlers.push_back(std::move(handler));
        events.emplace(std::string(eventName), std::move(list));
        return;
    }
    Writable(it->second).handlers.push_back(std::move(handler));
}

void EventManager::RemoveListener(std::string_view eventName, const OnEventHandler& handler) {
    auto it = events.find(eventName);
    if (it == events.end()) return;
    const std::vector<OnEventHandler>& current = it->second->handlers;
    // Searches from the end: of several equal handlers, one call removes the one added last.
    for (size_t i = current.size(); i-- > 0;) {
        if (!(current[i] == handler)) continue;
        // After a copy, current still names the old list, so the erase must use handlers; the
        // index fits both.
        std::vector<OnEventHandler>& handlers = Writable(it->second).handlers;
        handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
        if (handlers.empty()) events.erase(it);
        return;
    }
}

void EventManager::DispatchEvent(std::string_view eventName, const std::any& data) {
    auto it = events.find(eventName);
    if (it == events.end()) return;
    const std::shared_ptr<const List> snapshot = it->second;
    for (const OnEventHandler& handler : snapshot->handlers) handler(snapshot->name, data);
}

size_t EventManager::ListenerCount(std::string_view eventName) const {
    auto it = events.find(eventName);
    return it == events.end() ? 0 : it->second->handlers.size();
}

}  // namespace vantrel
