#pragma once
// The world: every object, the frame loop, scenes, time, input, the store, resources, random
// numbers and the services of which the game holds one each. Worlds may live side by side (the
// game and a simulator, two tests): handles resolve in their own world, and a world's services
// die with it. Tearing a world down destroys everything it holds.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldServices.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources;

// An engine service that takes part in the frame (physics, tweens, UI events, web, sound).
class WorldSystem {
  public:
    // The world it was added to.
    World& hostWorld() const { return *host_; }

    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}                  // after input, before fixed steps
    virtual void PhysicsStep(float /*dtSec*/) {}  // inside a fixed step, after FixedUpdate
    virtual void AfterUpdate() {}                 // with delayed calls and routines (tweens)
    virtual void EndFrame() {}                    // after late update, before destruction
    virtual void OnObjectDestroyed(GameObject&) {}
    virtual void OnComponentDestroyed(Component&) {}

  private:
    friend class World;
    World* host_ = nullptr;
};

struct WorldOptions {
    std::unique_ptr<KeyValueStore> store;  // in-memory when not given
    uint32_t seed = 12345;
    float fixedDeltaTime = 0.02f;
    int screenWidth = 720;
    int screenHeight = 1280;
    std::filesystem::path dataDir;    // empty: nothing is written to disk (tests)
    std::filesystem::path configDir;  // empty: ConfigDir() as the environment gives it
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame, build or teardown is running (so a component callback sees its
    // own), else the newest world alive; null when there is none. Only the game's
    // Instance()/instance surface asks for it: handles know their world.
    static World* Current() { return scoped_ ? scoped_ : newest_; }
    // Makes a world current for a stretch of code outside its frame (a simulator stepping its
    // own world while the game's lives on).
    class Scope {
      public:
        explicit Scope(World& world) : previous_(scoped_) { scoped_ = &world; }
        ~Scope() { scoped_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        World* previous_;
    };

    // Never reused in the process, never 0; handles carry it.
    uint32_t id() const { return id_; }

    // The world's one object of type T, made on first use (see WorldServices).
    template <class T>
    T& Get() {
        return services_.Get<T>(*this);
    }
    // The same without making it: null when the world has none (yet, or any more).
    template <class T>
    T* Find() const {
        return services_.Find<T>();
    }

    // ---- objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies an object tree (a template or a live object) with its components.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject* obj);
    void Destroy(Component* comp);
    void DestroyImmediate(GameObject* obj);
    // Objects made inside a batch wake up (Awake, OnEnable) together when the batch ends, so
    // builders can set fields after AddComponent.
    void Build(const std::function<void()>& builder);

    GameObject* Find(std::string_view nameOrPath) const;  // active objects only
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    // The first active object with the tag, in creation order, for which pred holds; no
    // list is built, and only objects carrying the tag are looked at.
    template <class Pred>
    GameObject* FindWithTag(const std::string& tag, Pred&& pred) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    std::vector<GameObject*> RootObjects() const;  // live, not templates, in creation order
    size_t ObjectCount() const;

    // ---- scenes
    void RegisterScene(const std::string& name, std::function<void(World&)> build);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Loads at the end of the current frame (or of the next Step when called outside one).
    void LoadScene(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }

    // ---- frame
    void Step(float unscaledDeltaSec);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Scheduler& scheduler() { return *scheduler_; }
    KeyValueStore& store() { return *store_; }
    Random& random() { return random_; }
    Resources& resources() { return *resources_; }
    glm::ivec2 screenSize() const { return {screenWidth_, screenHeight_}; }
    void SetScreenSize(int width, int height);
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Where settings files (services, adverts, window) are read.
    const std::filesystem::path& configDir() const { return configDir_; }
    bool inFrame() const { return inFrame_; }
    const TransformChanges& transformChanges() const { return transformChanges_; }
    TransformChanges& transformChanges() { return transformChanges_; }

    // A system added while the systems run (from a callback) takes part from the next phase.
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;

    // ---- used by handles, components and objects
    GameObject* ResolveObject(Handle h) const;
    Component* ResolveComponent(Handle h) const;
    void SafeCall(Component& comp, const char* hook, const std::function<void()>& fn);
    void AttachComponent(GameObject& obj, Component* comp, const ComponentType& type);
    void SetActive(GameObject& obj, bool active);
    void SetComponentEnabled(Component& comp, bool enabled);

  private:
    struct ObjectSlot {
        std::unique_ptr<GameObject> obj;
        uint64_t serial = 0;
    };
    struct ComponentSlot {
        Component* comp = nullptr;
        uint64_t serial = 0;
    };

    GameObject* NewObject(std::string name, GameObject* parent);
    void RefreshActive(GameObject& obj, bool parentActive);
    void Wake(Component& comp);
    void Enable(Component& comp);
    void Disable(Component& comp);
    void StartPending();
    void RunHook(std::vector<Component*>& list, uint32_t bit, const char* name,
                 void (Component::*hook)());
    void FlushDestroyed();
    void DestroyTree(GameObject& obj);
    void FreeComponent(Component& comp);
    void DoLoadScene();
    GameObject* CopyTree(const GameObject& src, GameObject* parent,
                         std::map<uint64_t, Handle>& objMap, std::map<uint64_t, Handle>& compMap,
                         std::vector<Component*>& copied);

    struct CopyContext;
    friend void detail::NoteCopiedHandle(Handle* h, bool isComponent);

    inline static World* scoped_ = nullptr;
    inline static World* newest_ = nullptr;

    uint32_t id_ = 0;
    uint64_t nextSerial_ = 1;
    CopyContext* copy_ = nullptr;  // while Instantiate runs

    Time time_;
    TransformChanges transformChanges_;
    Input input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Resources> resources_;
    Random random_;
    int screenWidth_, screenHeight_;
    std::filesystem::path dataDir_;
    std::filesystem::path configDir_;

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    std::vector<Handle> creationOrder_;  // objects, for root listing in a stable order
    // Objects by tag other than the default, in creation order (serials grow with creation).
    std::unordered_map<std::string, std::vector<Handle>> tagged_;
    friend class GameObject;
    void Retag(GameObject& obj, std::string tag);
    void IndexTag(const GameObject& obj);
    void UnindexTag(const GameObject& obj);
    bool Findable(const GameObject* o) const {
        return o && o->activeInHierarchy_ && !o->destroyRequested_;
    }

    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Component*> startPending_;
    std::vector<Component*> startWaiting_;
    // A waiting component can start only once it is enabled, or a newly woken one joins the
    // list: without either since the last pass, the pass would start nothing.
    uint64_t enables_ = 0;
    uint64_t startPassAt_ = ~uint64_t{0};  // enables_ when the last pass began
    bool startJoined_ = false;
    std::vector<Component*> wakePending_;
    int batchDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool inFrame_ = false;
    bool listsDirty_ = false;
    double fixedAccumulator_ = 0.0;

    std::map<std::string, std::function<void(World&)>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;

    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    // Cleared by the destructor once objects and systems are gone.
    WorldServices services_;
};

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    sys->host_ = this;
    T& ref = *sys;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(sys));
    return ref;
}

template <class T>
T* World::GetSystem() const {
    // Asked many times a frame. Two types compare by name text unless their names are the
    // same string, so a system found by its name's address costs no string compares.
    const char* name = typeid(T).name();
    for (const auto& [type, sys] : systems_)
        if (type.name() == name) return static_cast<T*>(sys.get());
    for (const auto& [type, sys] : systems_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
    return nullptr;
}

template <class Pred>
GameObject* World::FindWithTag(const std::string& tag, Pred&& pred) const {
    if (tag == GameObject::kUntagged) {
        for (Handle h : creationOrder_) {
            GameObject* o = ResolveObject(h);
            if (Findable(o) && o->tag_ == tag && pred(*o)) return o;
        }
        return nullptr;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (Handle h : it->second) {
        GameObject* o = ResolveObject(h);
        if (Findable(o) && pred(*o)) return o;
    }
    return nullptr;
}

template <class T>
T* World::FindObjectOfType() const {
    for (const auto& slot : objects_) {
        GameObject* o = slot.obj.get();
        if (!o || !o->activeInHierarchy() || o->destroyRequested()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& slot : objects_) {
        GameObject* o = slot.obj.get();
        if (!o || !o->activeInHierarchy() || o->destroyRequested()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
