#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ui/KVBackKeyManager.h"

namespace Engine {
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace Engine

namespace OstrelLocalization::UI {
class TextLocalize;
}

namespace Quintara::Content {
class PackageConfig;
}

namespace Quintara::Campaign {
class IMapCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Tutorial::PagedTutorial {
class PagedTutorialAccessButtonAction;
}

namespace Quintara::LevelSelect {

class LevelSelection;
class LevelSelectorGroup;

// The level-select screen ("level-select"/"LevelSelect"): makes sure the package is on the
// device, then lays out its levels as rows of tiles under the package's name, progress and crown.
// The back key, and the back buttons of the no-internet and damaged-package panels, lead to the campaign's map.
class LevelSelectGraphics : public Engine::Behaviour {
public:
    // Template (registered object template) of a row.
    std::string levelSelectorGroupTemplate;
    Engine::Ref<Engine::GameObject> levelSelectorParent;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> packageNameText;
    Engine::Ref<Engine::Text> packageProgressText;
    Engine::Ref<Engine::Slider> progressSlider;
    Engine::Ref<Engine::Image> completedPackStarImage;
    std::shared_ptr<Engine::Sprite> classicPackStarSprite;
    std::shared_ptr<Engine::Sprite> expertPackStarSprite;
    Engine::Ref<Engine::Image> crownImage;
    std::shared_ptr<Engine::Sprite> crownNotCompletedSprite;
    std::shared_ptr<Engine::Sprite> crownCompletedSprite;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Tutorial::PagedTutorial::PagedTutorialAccessButtonAction> pagedTutorialAccessButton;
    Engine::Ref<Engine::GameObject> loadingIndicatorParent;
    Engine::Ref<Engine::GameObject> checkInternetConnectionParent;
    // Shown instead of the tiles when the package is on the device but its levels cannot be read.
    Engine::Ref<Engine::GameObject> damagedPackageParent;

    void OnBackButtonClicked();
    void SetupBackKey();
    void UnsetBackKey();

    const std::shared_ptr<LevelSelection>& Selection() const { return levelSelection_; }
    // The rows made by the set-up, in order.
    const std::vector<Engine::Ref<LevelSelectorGroup>>& Rows() const { return rows_; }
    bool IsBackKeySet() const { return isBackKeySet_; }

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine StartScreen();
    void SetupScreen();
    LevelSelectorGroup* NewRow();

    std::shared_ptr<LevelSelection> levelSelection_;
    std::shared_ptr<Content::PackageConfig> packageConfig_;
    std::shared_ptr<Campaign::IMapCampaignProgression> campaignProgression_;
    std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider_;
    std::vector<Engine::Ref<LevelSelectorGroup>> rows_;
    KVKit::KVBackKeyManager::Handle backKeyHandle_ = 0;
    bool isBackKeySet_ = false;
};

}  // namespace Quintara::LevelSelect
