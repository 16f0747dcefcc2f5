/*
 * Creates root objects that their scene owns and that point back to it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

Scene::Scene(std::string bundleName, std::string name) : bundleName_(std::move(bundleName)), name_(std::move(name)) {}

// Defined here, where GameObject is complete, so that the owned roots can be deleted.
Scene::~Scene() = default;

GameObject* Scene::CreateRoot(std::string objectName) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(objectName)));
    GameObject* raw = object.get();
    raw->scene_ = this;
    roots_.push_back(std::move(object));
    return raw;
}

}  // namespace Engine
