#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "startup/scenes/SceneArguments.h"

namespace Quintara::Surprise {

// What the end-of-season popup shows: the ended season's scores as they were before it closed,
// and what runs when the popup has closed.
class SurpriseLevelEndSeasonSceneArgs : public SceneManagement::SceneArguments {
public:
    std::function<void()> OnClose;
    int BestScore = 0;
    int CurrentScore = 0;

    static std::shared_ptr<SurpriseLevelEndSeasonSceneArgs> Create(int bestScore, int currentScore,
                                                                   std::function<void()> onClose) {
        auto args = std::make_shared<SurpriseLevelEndSeasonSceneArgs>();
        args->BestScore = bestScore;
        args->CurrentScore = currentScore;
        args->OnClose = std::move(onClose);
        return args;
    }
};

}  // namespace Quintara::Surprise
