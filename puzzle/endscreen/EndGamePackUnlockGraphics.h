#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace Quintara::Campaign {
class ICampaignProgression;
class IMapCampaignProgression;
class PackageResourcesProvider;
}  // namespace Quintara::Campaign

namespace Quintara::Nonogram {

// The end screen's card of the package this completion unlocked: its icon and name under a row
// of stars.
class EndGamePackUnlockGraphics : public Engine::Behaviour {
public:
    // Scene-supplied.
    std::vector<Engine::Ref<Engine::Image>> starsImageList;
    std::shared_ptr<Engine::Sprite> classicStarSprite;
    std::shared_ptr<Engine::Sprite> expertStarSprite;
    Engine::Ref<Engine::GameObject> lockStarObject;
    Engine::Ref<Engine::GameObject> classicUnlockedPackHolder;
    Engine::Ref<Engine::Image> classicLockStar;
    Engine::Ref<Engine::GameObject> expertUnlockedPackHolder;
    Engine::Ref<Engine::Image> expertLockStar;
    Engine::Ref<OstrelLocalization::UI::TextLocalize> packNameText;
    Engine::Ref<Engine::Image> classicIconImage;
    Engine::Ref<Engine::Image> expertIconImage;

    void Initialize(const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                    std::shared_ptr<Campaign::PackageResourcesProvider> package);
    // Shows the package that follows this one; false when there is none.
    bool SetUnlockedPackage();
    void SetUnlockedPackageLocaleKey(const std::string& key);

private:
    std::shared_ptr<Campaign::IMapCampaignProgression> mapProgression;
    std::shared_ptr<Campaign::PackageResourcesProvider> packageResourcesProvider;
};

}  // namespace Quintara::Nonogram
