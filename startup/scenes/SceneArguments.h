#pragma once
#include <string>

namespace Quintara::SceneManagement {

// Base of what a scene is opened with: the caller hands it to the scene loader, and the opened
// scene asks the loader for it when it wakes. bundleName and sceneName only label prepared
// argument objects; nothing reads them.
class SceneArguments {
public:
    virtual ~SceneArguments() = default;

    std::string bundleName;
    std::string sceneName;
};

}  // namespace Quintara::SceneManagement
