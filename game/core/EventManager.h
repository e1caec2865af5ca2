#pragma once
// Named-event bus shared by every scene. Listeners are called in the order they were added;
// a dispatch works on the list as it stood when the dispatch began. A listener that throws
// stops the dispatch and the exception reaches the caller of DispatchEvent.
//
// Objects that add listeners remove equal ones (made afresh) when they are destroyed: the bus
// lives for the whole process.
#include "game/core/BoundCall.h"
#include "game/core/SingletonBase.h"

#include "engine/core/Log.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using OnEventHandler = BoundCall<const std::string&, const std::any&>;

// (object, &Class::Method) as a listener, equal to every other made from the same pair.
template <class C>
OnEventHandler MakeEventHandler(C* receiver,
                                void (C::*method)(const std::string&, const std::any&)) {
    return OnEventHandler::Of(receiver, method);
}

// The payload as T, or null after an error-log line naming the event and the listener. The
// bus carries untyped payloads, so every listener checks what it got.
template <class T>
const T* EventData(const std::string& eventName, const std::any& data, std::string_view listener) {
    if (const T* value = std::any_cast<T>(&data)) return value;
    engine::log::Error().error("event '{}' reached {} with a payload of type '{}', not '{}'",
                               eventName, listener, data.has_value() ? data.type().name() : "none",
                               typeid(T).name());
    return nullptr;
}

class EventManager : public SingletonBaseNotMount<EventManager> {
  public:
    void AddListener(std::string_view eventName, OnEventHandler handler);
    void RemoveListener(std::string_view eventName, const OnEventHandler& handler);
    void DispatchEvent(std::string_view eventName, const std::any& data = {});

    bool HasEvent(std::string_view eventName) const { return events.count(eventName) > 0; }
    size_t ListenerCount(std::string_view eventName) const;

  private:
    struct List {
        std::string name;  // kept with the listeners: the map entry may go mid-dispatch
        std::vector<OnEventHandler> handlers;
    };
    // A dispatch holds its own reference to the list; a change made while one is running copies
    // the list first, so the running dispatch goes on over the list it started with.
    static List& Writable(std::shared_ptr<List>& list);

    std::map<std::string, std::shared_ptr<List>, std::less<>> events;
};

}  // namespace vantrel
