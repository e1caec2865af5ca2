/*
 * Runs a world: creates, wakes, copies, finds and destroys objects and components, loads scenes
 * and steps frames. Objects and components sit in slot tables; a handle holds a slot index and a
 * serial, so one to something destroyed resolves to null, and many loops that run hooks keep
 * handles and resolve them again. Step drives the frame, with queued destruction near its end, as
 * Destroy frees at once only outside a frame. FreeComponent leaves null gaps in the hook lists,
 * which FlushDestroyed closes. Build and Instantiate raise batchDepth_ so that components wake
 * after the whole tree exists.
 */
#include "engine/core/World.h"

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace engine {

// Handles copied while an object tree is being copied (see World::Instantiate).
struct World::CopyContext {
    // Addresses, not values: Instantiate writes through them after the copy, so the noted handles
    // must stay where they are until then.
    std::vector<Handle*> objectHandles;
    std::vector<Handle*> componentHandles;
};

namespace {

// The living worlds by id: a handle finds its world here, and a handle of a world that is gone
// finds nothing, as ids are not reused. A world's slot is its id modulo the table size.
constexpr uint32_t kWorldSlots = 256;
struct WorldSlot {
    World* world = nullptr;
    uint32_t id = 0;
};
WorldSlot g_worlds[kWorldSlots];
uint32_t g_lastWorldId = 0;
std::vector<World*> g_living;  // in creation order, for World::Current

}  // namespace

namespace detail {
World* WorldOf(uint32_t id) {
    const WorldSlot& slot = g_worlds[id % kWorldSlots];
    // Ids 1 and 257 share slot 1, so the id is compared as well; a handle of world 1 finds nothing
    // once world 257 sits there.
    return slot.id == id ? slot.world : nullptr;
}
GameObject* ResolveObject(Handle h) {
    World* w = WorldOf(h.world);
    return w ? w->ResolveObject(h) : nullptr;
}
Component* ResolveComponent(Handle h) {
    World* w = WorldOf(h.world);
    return w ? w->ResolveComponent(h) : nullptr;
}
void NoteCopiedHandle(Handle* h, bool isComponent) {
    World* w = WorldOf(h->world);
    if (!w || !w->copy_) return;
    (isComponent ? w->copy_->componentHandles : w->copy_->objectHandles).push_back(h);
}
}  // namespace detail

ObjectRef::ObjectRef(const GameObject* obj) : handle_(obj ? obj->handle() : Handle{}) {}

World::World(WorldOptions options)
    : scheduler_(std::make_unique<Scheduler>(time_)),
      store_(options.store ? std::move(options.store) : MakeMemoryStore()),
      random_(options.seed),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight),
      dataDir_(std::move(options.dataDir)),
      configDir_(options.configDir.empty() ? ConfigDir() : std::move(options.configDir)) {
    for (uint32_t tried = 0;; ++tried) {
        if (tried == kWorldSlots) throw std::length_error("too many worlds alive at once");
        // Id 0 is skipped when the counter wraps, as it marks an empty slot.
        if (++g_lastWorldId == 0) ++g_lastWorldId;
        WorldSlot& slot = g_worlds[g_lastWorldId % kWorldSlots];
        // A slot held by a living world is passed over and the next id tried: with world 1 alive
        // and 256 as the last id, 257 falls on slot 1 and the new world becomes 258.
        if (slot.world) continue;
        slot = WorldSlot{this, g_lastWorldId};
        id_ = g_lastWorldId;
        break;
    }
    g_living.push_back(this);
    newest_ = this;
    time_.fixedDeltaTime = options.fixedDeltaTime;
    resources_ = std::make_unique<Resources>(*this);
}

World::~World() {
    // Everything is destroyed (OnDestroy runs) before the systems and services go.
    Scope scope(*this);
    // Set so that a Destroy called from OnDestroy only queues and does not start a flush inside
    // this teardown.
    inFrame_ = true;
    // Walks a copy, as hooks may add objects to the list. Only roots are destroyed here; they take
    // their children along.
    for (Handle h : std::vector<Handle>(creationOrder_)) {
        GameObject* o = ResolveObject(h);
        if (o && !o->transform().parent()) DestroyTree(*o);
    }
    inFrame_ = false;
    systems_.clear();
    services_.Clear();
    scheduler_.reset();
    resources_.reset();
    objects_.clear();
    // From here on, handles into this world resolve to null.
    g_worlds[id_ % kWorldSlots] = WorldSlot{};
    std::erase(g_living, this);
    newest_ = g_living.empty() ? nullptr : g_living.back();
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, GameObject* parent) {
    uint32_t index;
    if (!freeObjects_.empty()) {
        // A freed index is reused, but with a new serial: if slot 5 had serial 40 and is refilled
        // with serial 91, old handles carrying 40 no longer match.
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
        if (scheduler_) scheduler_->SlotsMade(objects_.size(), components_.size());
    }
    ObjectSlot& slot = objects_[index];
    slot.obj.reset(new GameObject(*this, std::move(name)));
    slot.serial = nextSerial_++;
    GameObject* obj = slot.obj.get();
    obj->handle_ = Handle{index, id_, slot.serial};
    creationOrder_.push_back(obj->handle_);
    if (parent) {
        obj->transform_.parent_ = parent;
        parent->transform_.children_.push_back(obj);
        parent->transform_.NoteChange();
        obj->isTemplate_ = parent->isTemplate_;
    }
    // An object created under a template inherits the mark and stays inactive, so AttachComponent
    // does not wake its components.
    obj->activeInHierarchy_ = !obj->isTemplate_ && (!parent || parent->activeInHierarchy_);
    return obj;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent);
}

GameObject* World::ResolveObject(Handle h) const {
    if (h.index >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[h.index];
    return s.serial == h.serial ? s.obj.get() : nullptr;
}

Component* World::ResolveComponent(Handle h) const {
    if (h.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[h.index];
    return s.serial == h.serial ? s.comp : nullptr;
}

size_t World::ObjectCount() const {
    return objects_.size() - freeObjects_.size();
}

void World::AttachComponent(GameObject& obj, Component* comp, const ComponentType& type) {
    obj.transform_.NoteChange();
    comp->owner_ = &obj;
    comp->type_ = &type;
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.emplace_back();
        if (scheduler_) scheduler_->SlotsMade(objects_.size(), components_.size());
    }
    components_[index] = ComponentSlot{comp, nextSerial_++};
    comp->handle_ = Handle{index, id_, components_[index].serial};
    // The object owns the component from here on; FreeComponent deletes it by erasing this entry.
    obj.components_.emplace_back(comp);
    // Joined whatever the activity, in order of attachment, which is the order the hooks run in.
    // RunHook skips those that are not started, disabled or inactive when their turn comes.
    if (type.hooks & kHookUpdate) updateList_.push_back(comp);
    if (type.hooks & kHookFixedUpdate) fixedList_.push_back(comp);
    if (type.hooks & kHookLateUpdate) lateList_.push_back(comp);
    if (obj.activeInHierarchy_) {
        // In a batch the wake waits for the outermost Build, so Awake can see objects made later
        // in the same batch.
        if (batchDepth_ > 0)
            wakePending_.push_back(comp);
        else
            Wake(*comp);
    }
}

// Calls a hook so that an exception from it is logged and goes no further, which lets the caller
// finish its bookkeeping and the other components carry on.
void World::SafeCall(Component& comp, const char* hook, const std::function<void()>& fn) {
    Scope scope(*this);
    try {
        fn();
    } catch (const std::exception& e) {
        log::Error().error("{} failed in {} on '{}': {}", hook, comp.TypeName(),
                           comp.gameObject().name(), e.what());
    } catch (...) {
        log::Error().error("{} failed in {} on '{}': unknown exception", hook, comp.TypeName(),
                           comp.gameObject().name());
    }
}

void World::Wake(Component& comp) {
    if (comp.awake_ || comp.destroyRequested_) return;
    // Set before the call, so an Awake that leads back here does not run twice, and one that
    // throws still counts as done.
    comp.awake_ = true;
    const Handle h = comp.handle_;
    SafeCall(comp, "Awake", [&] { comp.Awake(); });
    // Awake may have destroyed its own component, and comp must not be touched then.
    if (!ResolveComponent(h)) return;
    startPending_.push_back(&comp);
    startJoined_ = true;
    // Checked after Awake, which may have disabled the component or deactivated its object.
    if (comp.enabled_ && comp.owner_->activeInHierarchy_) Enable(comp);
}

void World::Enable(Component& comp) {
    if (comp.enabledCalled_) return;
    // Keeps the hooks paired: OnDisable runs only after an OnEnable, and neither runs twice in a
    // row.
    comp.enabledCalled_ = true;
    ++enables_;
    SafeCall(comp, "OnEnable", [&] { comp.OnEnable(); });
}

void World::Disable(Component& comp) {
    if (!comp.enabledCalled_) return;
    comp.enabledCalled_ = false;
    SafeCall(comp, "OnDisable", [&] { comp.OnDisable(); });
}

void World::SetComponentEnabled(Component& comp, bool enabled) {
    if (comp.enabled_ == enabled) return;
    comp.owner_->transform_.NoteChange();
    comp.enabled_ = enabled;
    // Before Awake only the flag is kept, and Wake reads it later. Likewise, enabling on an
    // inactive object calls nothing now; RefreshActive calls Enable when the object becomes
    // active.
    if (!comp.awake_) return;
    if (enabled && comp.owner_->activeInHierarchy_)
        Enable(comp);
    else if (!enabled)
        Disable(comp);
}

void World::SetActive(GameObject& obj, bool active) {
    obj.transform_.NoteChange();
    obj.activeSelf_ = active;
    GameObject* parent = obj.transform_.parent_;
    RefreshActive(obj, parent ? parent->activeInHierarchy_ : true);
}

void World::RefreshActive(GameObject& obj, bool parentActive) {
    const bool now = parentActive && obj.activeSelf_ && !obj.isTemplate_ && !obj.destroyRequested_;
    // The children depend on this result alone, so when it is unchanged the walk can end here.
    if (now == obj.activeInHierarchy_) return;
    obj.activeInHierarchy_ = now;
    // Components may add or destroy others from their hooks: walk a copy. Pooled objects are
    // switched on and off for every shot, so a usual-sized copy stays off the heap.
    constexpr size_t kInline = 16;
    Handle inlineComps[kInline];
    std::vector<Handle> heapComps;
    const size_t compCount = obj.components_.size();
    Handle* compsBegin = inlineComps;
    if (compCount > kInline) {
        heapComps.resize(compCount);
        compsBegin = heapComps.data();
    }
    for (size_t i = 0; i < compCount; ++i) compsBegin[i] = obj.components_[i]->handle_;
    const std::span<const Handle> comps(compsBegin, compCount);
    if (now) {
        for (Handle h : comps) {
            Component* c = ResolveComponent(h);
            // A hook earlier in this loop may have switched the object off again; the remaining
            // components are then left alone.
            if (!c || !obj.activeInHierarchy_) continue;
            if (!c->awake_) {
                if (batchDepth_ > 0)
                    wakePending_.push_back(c);
                else
                    Wake(*c);
            } else if (c->enabled_) {
                Enable(*c);
            }
        }
    } else {
        for (Handle h : comps)
            if (Component* c = ResolveComponent(h)) Disable(*c);
        scheduler_->StopRoutinesOfObject(obj);
    }
    Handle inlineChildren[kInline];
    std::vector<Handle> heapChildren;
    const size_t childCount = obj.transform_.children_.size();
    Handle* childrenBegin = inlineChildren;
    if (childCount > kInline) {
        heapChildren.resize(childCount);
        childrenBegin = heapChildren.data();
    }
    // Taken after the component hooks, so children they added are included. Each child then gets
    // the object's state as it is by that time, not the value computed at the top.
    for (size_t i = 0; i < childCount; ++i) childrenBegin[i] = obj.transform_.children_[i]->handle_;
    for (size_t i = 0; i < childCount; ++i)
        if (GameObject* c = ResolveObject(childrenBegin[i]))
            RefreshActive(*c, obj.activeInHierarchy_);
}

void World::Build(const std::function<void()>& builder) {
    Scope scope(*this);
    ++batchDepth_;
    try {
        builder();
    } catch (...) {
        // Without this a throwing builder would leave the depth raised, and no later batch would
        // reach zero and wake its components.
        --batchDepth_;
        throw;
    }
    if (--batchDepth_ > 0) return;
    std::vector<Handle> pending;
    for (Component* c : wakePending_) pending.push_back(c->handle_);
    // Cleared before anything wakes, since an Awake may run a Build of its own, which uses the
    // same list.
    wakePending_.clear();
    for (Handle h : pending) {
        Component* c = ResolveComponent(h);
        // Components of inactive objects are dropped here; RefreshActive wakes them when their
        // object first becomes active.
        if (c && c->owner_->activeInHierarchy_) Wake(*c);
    }
}

GameObject* World::CopyTree(const GameObject& src, GameObject* parent,
                            std::map<uint64_t, Handle>& objMap, std::map<uint64_t, Handle>& compMap,
                            std::vector<Component*>& copied) {
    GameObject* dst = NewObject(src.name_, parent);
    dst->tag_ = src.tag_;
    // The tag was written directly, not through Retag, so the index has to be updated here.
    IndexTag(*dst);
    dst->layer_ = src.layer_;
    dst->activeSelf_ = src.activeSelf_;
    dst->activeInHierarchy_ = false;  // woken together once the whole copy exists
    // Direct writes are enough here, as the caches of a new transform start out stale.
    dst->transform_.localPosition_ = src.transform_.localPosition_;
    dst->transform_.localRotation_ = src.transform_.localRotation_;
    dst->transform_.localScale_ = src.transform_.localScale_;
    objMap[src.handle_.serial] = dst->handle_;
    for (const auto& c : src.components_) {
        if (c->destroyRequested_) continue;
        if (!c->type_->clone) {
            // A component type without a clone function is logged and left out; the rest of the
            // object is still copied.
            log::Error().error("{} on '{}' cannot be copied", c->TypeName(), src.name_);
            continue;
        }
        Component* copy = c->type_->clone(*c);
        AttachComponent(*dst, copy, *c->type_);
        compMap[c->handle_.serial] = copy->handle_;
        copied.push_back(copy);
    }
    for (GameObject* child : src.transform_.children_)
        if (!child->destroyRequested_) CopyTree(*child, dst, objMap, compMap, copied);
    return dst;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    std::map<uint64_t, Handle> objMap, compMap;
    std::vector<Component*> copied;
    Scope scope(*this);
    CopyContext ctx;
    // Kept because cloning a component could instantiate something else; the inner copy then notes
    // its handles in its own context.
    CopyContext* outer = copy_;
    copy_ = &ctx;
    GameObject* root = nullptr;
    try {
        root = CopyTree(original, parent, objMap, compMap, copied);
    } catch (...) {
        copy_ = outer;
        throw;
    }
    copy_ = outer;
    // Handles into the copied tree now point at the copy's own objects.
    for (Handle* h : ctx.objectHandles)
        if (auto it = objMap.find(h->serial); it != objMap.end()) *h = it->second;
    // If the map holds serial 12, a handle with serial 12 becomes the handle of the copy. A handle
    // to something outside the copied tree is not in the map and keeps its original target.
    for (Handle* h : ctx.componentHandles)
        if (auto it = compMap.find(h->serial); it != compMap.end()) *h = it->second;
    if (!parent) root->isTemplate_ = false;
    // With the depth raised, this only collects components in wakePending_. The empty Build below
    // wakes them, unless an outer batch is still open and does so later.
    ++batchDepth_;
    RefreshActive(*root, parent ? parent->activeInHierarchy_ : true);
    --batchDepth_;
    if (batchDepth_ == 0) Build([] {});
    return root;
}

GameObject* World::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
    // Placed before it wakes, so Awake and OnEnable see the final position.
    ++batchDepth_;
    // The raised depth keeps the inner call from waking the copy.
    GameObject* obj = Instantiate(original, parent);
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(rotation);
    --batchDepth_;
    if (batchDepth_ == 0) Build([] {});
    return obj;
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyRequested_) return;
    // Only the root of a template is refused; a child inside a template can be destroyed.
    if (obj->isTemplate_ && !obj->transform_.parent_) {
        log::Error().error("Refusing to destroy the template '{}'", obj->name_);
        return;
    }
    destroyQueue_.push_back(obj);
    // From now on World::Find and RunHook skip this object, though hooks of its children can still
    // run until the flush.
    obj->destroyRequested_ = true;
    obj->transform_.NoteChange();
    if (!inFrame_) FlushDestroyed();
}

void World::Destroy(Component* comp) {
    if (!comp || comp->destroyRequested_) return;
    comp->destroyRequested_ = true;
    comp->owner_->transform_.NoteChange();
    componentDestroyQueue_.push_back(comp);
    if (!inFrame_) FlushDestroyed();
}

// Frees the whole tree before returning, even inside a frame, and does not refuse templates as
// Destroy does.
void World::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    DestroyTree(*obj);
}

void World::DestroyTree(GameObject& obj) {
    obj.transform_.NoteChange();
    if (GameObject* p = obj.transform_.parent_) p->transform_.NoteChange();
    // Pass 1: every hook of the tree runs while the whole tree still exists.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        // The mark keeps RefreshActive from turning the object on again and makes a Destroy from
        // one of the hooks do nothing.
        o->destroyRequested_ = true;
        // Pushed in reverse so that children pop in sibling order: a root with children A and B
        // gives root, A, A's children, B.
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            stack.push_back(*it);
    }
    std::vector<Handle> handles;
    for (GameObject* o : tree) handles.push_back(o->handle_);
    for (Handle h : handles) {
        GameObject* o = ResolveObject(h);
        if (!o) continue;
        std::vector<Handle> comps;
        for (const auto& c : o->components_) comps.push_back(c->handle_);
        for (Handle ch : comps) {
            Component* c = ResolveComponent(ch);
            if (!c) continue;
            // OnDisable comes before OnDestroy, and a component that never woke gets neither.
            Disable(*c);
            if (c->awake_) SafeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        o->activeInHierarchy_ = false;
        scheduler_->StopRoutinesOfObject(*o);
    }
    // Pass 2: free, children first.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        GameObject* o = ResolveObject(*it);
        if (!o) continue;
        for (size_t i = 0, n = systems_.size(); i < n; ++i)
            systems_[i].second->OnObjectDestroyed(*o);
        while (!o->components_.empty()) FreeComponent(*o->components_.back());
        if (GameObject* p = o->transform_.parent_) {
            auto& sib = p->transform_.children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        }
        // The tree's own children are gone by now. One attached by a hook in the meantime becomes
        // a root instead of pointing at a freed parent.
        for (GameObject* c : o->transform_.children_) c->transform_.parent_ = nullptr;
        UnindexTag(*o);
        ObjectSlot& slot = objects_[it->index];
        // Zeroed before the object is deleted, so handles to it already fail while its destructor
        // runs.
        slot.serial = 0;
        slot.obj.reset();
        freeObjects_.push_back(it->index);
    }
    listsDirty_ = true;
}

void World::FreeComponent(Component& comp) {
    for (size_t i = 0, n = systems_.size(); i < n; ++i)
        systems_[i].second->OnComponentDestroyed(comp);
    scheduler_->ComponentGone(comp);
    auto nullOut = [&](std::vector<Component*>& list) {
        // Replaced by null rather than erased, as RunHook or StartPending may be walking one of
        // these lists by index.
        std::replace(list.begin(), list.end(), &comp, static_cast<Component*>(nullptr));
    };
    nullOut(updateList_);
    nullOut(fixedList_);
    nullOut(lateList_);
    nullOut(startPending_);
    nullOut(startWaiting_);
    nullOut(wakePending_);
    components_[comp.handle_.index] = ComponentSlot{};
    freeComponents_.push_back(comp.handle_.index);
    auto& list = comp.owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &comp) {
            list.erase(it);  // deletes comp
            break;
        }
    }
    listsDirty_ = true;
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more: loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        // Hooks that destroy more components add to the emptied queue, which the next turn of the
        // outer loop picks up.
        comps.swap(componentDestroyQueue_);
        std::vector<Handle> compHandles;
        for (Component* c : comps) compHandles.push_back(c->handle_);
        for (Handle h : compHandles) {
            Component* c = ResolveComponent(h);
            if (!c) continue;
            Disable(*c);
            if (c->awake_) SafeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
            if ((c = ResolveComponent(h))) FreeComponent(*c);
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        std::vector<Handle> objHandles;
        for (GameObject* o : objs) objHandles.push_back(o->handle_);
        for (Handle h : objHandles)
            if (GameObject* o = ResolveObject(h)) DestroyTree(*o);
    }
    if (listsDirty_) {
        // The gaps close only here: Step calls this after its hook passes, and Destroy calls it
        // only outside a frame.
        auto compact = [](std::vector<Component*>& list) {
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        };
        compact(updateList_);
        compact(fixedList_);
        compact(lateList_);
        compact(startPending_);
        compact(wakePending_);
        creationOrder_.erase(std::remove_if(creationOrder_.begin(), creationOrder_.end(),
                                            [&](Handle h) { return !ResolveObject(h); }),
                             creationOrder_.end());
        listsDirty_ = false;
    }
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (Handle h : creationOrder_) {
        GameObject* o = ResolveObject(h);
        if (!o || !o->activeInHierarchy_ || o->destroyRequested_) continue;
        // A path must start at a root: "hud/score" looks for a root named "hud", while a plain
        // "score" matches at any depth.
        if (slash != std::string_view::npos && o->transform_.parent_) continue;
        if (o->name_ != first) continue;
        if (slash == std::string_view::npos) return o;
        GameObject* found = o->transform_.Find(nameOrPath.substr(slash + 1));
        // When the rest of the path fails here, the search goes on with other roots of the same
        // name.
        if (found && found->activeInHierarchy_) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    return FindWithTag(tag, [](const GameObject&) { return true; });
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    FindWithTag(tag, [&](GameObject& o) {
        out.push_back(&o);
        return false;
    });
    return out;
}

void World::Retag(GameObject& obj, std::string tag) {
    if (obj.tag_ == tag) return;
    // Must come before tag_ changes, as the old tag picks the list to remove from.
    UnindexTag(obj);
    obj.tag_ = std::move(tag);
    IndexTag(obj);
}

void World::IndexTag(const GameObject& obj) {
    if (obj.tag_ == GameObject::kUntagged) return;
    auto& list = tagged_[obj.tag_];
    // Kept sorted by serial and thus by creation: with 4 and 9 in the list, 7 goes between them
    // even if it was tagged last.
    const auto at = std::upper_bound(list.begin(), list.end(), obj.handle_.serial,
                                     [](uint64_t serial, Handle h) { return serial < h.serial; });
    list.insert(at, obj.handle_);
}

void World::UnindexTag(const GameObject& obj) {
    if (obj.tag_ == GameObject::kUntagged) return;
    auto it = tagged_.find(obj.tag_);
    if (it == tagged_.end()) return;
    std::erase(it->second, obj.handle_);
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (Handle h : creationOrder_) {
        GameObject* o = ResolveObject(h);
        if (o && !o->transform_.parent_ && !o->isTemplate_ && !o->destroyRequested_)
            out.push_back(o);
    }
    return out;
}

void World::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, std::function<void(World&)> build) {
    scenes_[name] = std::move(build);
}

void World::LoadScene(const std::string& name) {
    // Only noted here: the load happens at the end of Step, and a later call in the same frame
    // replaces this one.
    pendingScene_ = name;
}

void World::DoLoadScene() {
    // Taken out first, so a builder that asks for another scene gets it at the end of the next
    // Step.
    const std::string name = std::exchange(pendingScene_, {});
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log::Error().error("Scene '{}' is not registered", name);
        return;
    }
    for (GameObject* root : RootObjects())
        if (!root->survive_) DestroyTree(*root);
    // Clears what the OnDestroy hooks have queued before the new scene is built.
    FlushDestroyed();
    activeScene_ = name;
    log::Dev().debug("Scene '{}' loaded", name);
    Build([&] { it->second(*this); });
}

// ---------------------------------------------------------------- frame

void World::StartPending() {
    // Components woken by a Start are started in the same pass. Those still inactive (pooled
    // objects) wait in a second list kept between frames, so the pass allocates nothing.
    if (startPending_.empty() || (!startJoined_ && startPassAt_ == enables_)) return;
    // Recorded before the loop: a Start that wakes or enables a component changes these values, so
    // the next call does not skip its pass.
    startJoined_ = false;
    startPassAt_ = enables_;
    startWaiting_.clear();
    for (size_t i = 0; i < startPending_.size(); ++i) {
        Component* c = startPending_[i];
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            startWaiting_.push_back(c);
            continue;
        }
        // Set first, so that a Start that throws is not repeated.
        c->started_ = true;
        SafeCall(*c, "Start", [c] { c->Start(); });
    }
    // The components still waiting become the pending list, and the other vector is emptied but
    // keeps its memory for the next pass.
    startPending_.swap(startWaiting_);
    startWaiting_.clear();
}

void World::RunHook(std::vector<Component*>& list, uint32_t, const char* name,
                    void (Component::*hook)()) {
    const size_t n = list.size();  // made during the pass: from the next frame on
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Null is a gap left by FreeComponent. The started_ test means that no component gets one
        // of these hooks before its Start.
        if (!c || !c->started_ || !c->enabled_ || c->destroyRequested_) continue;
        GameObject* o = c->owner_;
        if (!o->activeInHierarchy_ || o->destroyRequested_) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            log::Error().error("{} failed in {} on '{}': {}", name, c->TypeName(), o->name_,
                               e.what());
        } catch (...) {
            log::Error().error("{} failed in {} on '{}': unknown exception", name, c->TypeName(),
                               o->name_);
        }
    }
}

void World::Step(float unscaledDeltaSec) {
    Scope scope(*this);
    inFrame_ = true;
    time_.unscaledDeltaTime = unscaledDeltaSec;
    time_.unscaledTime += unscaledDeltaSec;
    // At timeScale 1 a stall of 0.5 s counts as 0.333 scaled seconds, so at most 17 fixed steps of
    // 0.02 follow; unscaledTime still gets the full 0.5.
    const float scaled = std::min(unscaledDeltaSec, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    time_.time += scaled;
    ++time_.frameCount;

    // 1. input
    input_.BeginFrame();
    for (size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i].second->BeginFrame();

    // 2. fixed steps
    StartPending();
    fixedAccumulator_ += scaled;
    const float step = time_.fixedDeltaTime;
    // With 0.05 in the accumulator and a step of 0.02, two steps run and 0.01 carries over to the
    // next frame. The 1e-6 keeps rounding from delaying a step that is due, and a step of 0 or
    // less runs none instead of looping forever.
    while (step > 0.0f && fixedAccumulator_ + 1e-6 >= step) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        time_.deltaTime = step;
        RunHook(fixedList_, kHookFixedUpdate, "FixedUpdate", &Component::FixedUpdate);
        for (size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i].second->PhysicsStep(step);
        time_.inFixedStep = false;
        time_.deltaTime = scaled;
    }

    // 3. per-frame callbacks
    StartPending();
    // The second StartPending gives components made during the fixed steps their Start before this
    // Update.
    RunHook(updateList_, kHookUpdate, "Update", &Component::Update);

    // 4. delayed calls, routines, tweens
    scheduler_->Tick();
    for (size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i].second->AfterUpdate();

    // 5. late per-frame callbacks
    RunHook(lateList_, kHookLateUpdate, "LateUpdate", &Component::LateUpdate);
    for (size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i].second->EndFrame();

    // 6. deferred destruction, then a pending scene load
    FlushDestroyed();
    // Runs with inFrame_ still set, so Destroy calls made while the scene is built and woken only
    // queue.
    if (!pendingScene_.empty()) DoLoadScene();
    inFrame_ = false;
}

}  // namespace engine
