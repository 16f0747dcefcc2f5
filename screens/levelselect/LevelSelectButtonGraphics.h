#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "persistence/dao/LevelProgressDao.h"
#include "screens/levelselect/LevelSelectRules.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Nonogram {
class BaseLevelConfig;
}

namespace Quintara::Economy::Ads {
class IRewardedAdController;
}

namespace Quintara::LevelSelect {

class LevelSelection;

// One tile of the level-select grid: the level's number, board size and record time, its
// picture once completed, a lock otherwise, the paused badge for a started board; a tap on a
// playable tile opens the level.
class LevelSelectButtonGraphics : public Engine::Behaviour {
public:
    // Argument 0 the seconds, argument 1 the whole minutes.
    static constexpr const char* TimeFormat = "{1:D2}:{0:D2}";

    Engine::Ref<Engine::Button> selectLevelButton;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> titleText;
    Engine::Ref<Engine::Text> boardSizeText;
    Engine::Ref<Engine::Text> levelNumberText;
    Engine::Ref<Engine::Image> solutionImage;
    Engine::Ref<Engine::GameObject> pausedObject;
    Engine::Ref<Engine::GameObject> availableVideoAdTag;
    Engine::Ref<Engine::GameObject> unavailableVideoAdTag;
    Engine::Color timerCompletedColor = Engine::Color::black();
    Engine::Ref<Engine::Text> timerText;
    Engine::Ref<Engine::Image> boxImage;
    std::shared_ptr<Engine::Sprite> boxCompleted;
    std::shared_ptr<Engine::Sprite> boxLocked;
    std::shared_ptr<Engine::Sprite> imageLocked;
    // The tints that go with the box sprites, and the ink of the tile's number and size on them.
    Engine::Color boxCompletedColor = Engine::Color::white();
    Engine::Color boxLockedColor = Engine::Color::white();
    Engine::Color imageLockedColor = Engine::Color::white();
    Engine::Color textOnBoxCompleted = Engine::Color::black();
    Engine::Color textOnBoxLocked = Engine::Color::black();
    // The colour of a completed level's picture.
    Engine::Color solutionColor = Engine::Color::black();

    void Setup(std::shared_ptr<LevelSelection> levelSelectionModel, int levelIndex);
    // The tile of a level locked behind a rewarded ad (no availability rule yields it yet): the
    // locked look, the ad tags as an ad is ready or not, and a tap that shows the ad (or the
    // not-ready toast and a new request). The watched ad buys the level and opens it.
    void SetupLockedByAd();
    const std::shared_ptr<Economy::Ads::IRewardedAdController>& RewardedAdController() const {
        return rewardedAdController;
    }

    LevelAvailability AvailabilityStatus() const { return availabilityStatus_; }
    const Persistence::LevelProgressDao& LevelDao() const { return levelDao_; }
    const std::shared_ptr<const Nonogram::BaseLevelConfig>& LevelConfig() const { return levelConfig_; }

private:
    void MakeClickable();
    void ShowLocked();
    void ShowAdTags(bool available);
    void OnDestroy() override;
    void SetBox(const std::shared_ptr<Engine::Sprite>& sprite, Engine::Color tint, Engine::Color ink);

    Persistence::LevelProgressDao levelDao_;
    std::shared_ptr<const Nonogram::BaseLevelConfig> levelConfig_;
    LevelAvailability availabilityStatus_ = LevelAvailability::Locked;
    std::shared_ptr<LevelSelection> levelSelection_;
    Engine::Subscription click_;
    std::shared_ptr<Economy::Ads::IRewardedAdController> rewardedAdController;
    std::vector<Engine::Subscription> adListeners_;
};

}  // namespace Quintara::LevelSelect
