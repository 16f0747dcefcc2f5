#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: its bundle and scene names and the root objects it owns.
class Scene {
public:
    Scene(std::string bundleName, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& bundleName() const { return bundleName_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& GetRootGameObjects() const { return roots_; }

    // Makes a new active root object in this scene.
    GameObject* CreateRoot(std::string objectName);

private:
    friend class GameObject;
    friend class Runtime;
    std::string bundleName_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
