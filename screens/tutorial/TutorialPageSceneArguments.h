#pragma once
#include <functional>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Tutorial {

// What a paged tutorial is opened with: OnClose (may be empty) runs once it has closed.
class TutorialPageSceneArguments : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnClose;
};

}  // namespace Quintara::Tutorial
