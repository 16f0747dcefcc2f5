#pragma once
#include <functional>
#include <memory>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Nonogram {

class SkipLevelController;

// What the skip-level popup is opened with. OnClose is carried and not run by the popup.
class SkipLevelSceneArgs : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnClose;
    std::shared_ptr<Nonogram::SkipLevelController> SkipLevelController;
};

}  // namespace Quintara::Nonogram
