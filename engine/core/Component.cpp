/*
 * Forwards a component's requests to its owner object and that object's world, where the work is
 * done. Scheduler calls pass the component along, so invokes and routines are tied to it. These
 * calls go through owner_, which is still null while the component's constructor runs.
 * ShortTypeName stands apart: it supplies the name that ComponentTypeOf stores for a type.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : info.name();
    // The search for "::" starts no later than the first '<', so a scope inside template arguments
    // is not mistaken for the class's own: a::Box<b::Item> gives Box<b::Item>. Without a '<', lt
    // is npos and the whole name is searched.
    const size_t lt = name.find('<');
    const size_t colon = name.rfind("::", lt);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const Time& Component::time() const {
    return owner_->world().time();
}

void Component::SetEnabled(bool enabled) {
    owner_->world().SetComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awake_ && owner_->activeInHierarchy() && !destroyRequested_;
}

void Component::Invoke(std::string_view name, float delaySec, std::function<void()> fn) {
    // The negative interval sits where InvokeRepeating passes its period: this call does not
    // repeat.
    world().scheduler().Invoke(*this, name, delaySec, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delaySec, float intervalSec,
                                std::function<void()> fn) {
    world().scheduler().Invoke(*this, name, delaySec, intervalSec, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    world().scheduler().CancelInvoke(*this, name);
}
void Component::CancelInvoke() {
    world().scheduler().CancelAllInvokes(*this);
}
bool Component::IsInvoking(std::string_view name) const {
    return world().scheduler().IsInvoking(*this, name);
}

uint64_t Component::StartRoutine(Routine routine) {
    return world().scheduler().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(uint64_t id) {
    world().scheduler().StopRoutine(id);
}
void Component::StopAllRoutines() {
    world().scheduler().StopRoutinesOf(*this);
}

void Component::Destroy(GameObject* obj) {
    world().Destroy(obj);
}
void Component::Destroy(Component* comp) {
    world().Destroy(comp);
}

}  // namespace engine
