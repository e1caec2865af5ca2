/*
 * Hands tag, active state and component attachment to the world, and handles layers and scene
 * survival here through the transform.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), transform_(*this, world.transformChanges_), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    world_->Retag(*this, std::move(tag));
}

void GameObject::SetLayer(int layer) {
    // Clamped to 0..31: -3 becomes 0 and 40 becomes 31.
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    transform_.NoteChange();
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (GameObject* c : transform_.children()) c->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    world_->SetActive(*this, active);
}

void GameObject::DontDestroyOnLoad() {
    // Set on and read from the root, so marking a child keeps its whole tree.
    transform_.root()->survive_ = true;
}

bool GameObject::survivesSceneLoad() const {
    return transform_.root()->survive_;
}

void GameObject::AttachComponent(Component* comp, const ComponentType& type) {
    world_->AttachComponent(*this, comp, type);
}

}  // namespace engine
