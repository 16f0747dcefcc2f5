#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "screens/map/PackageMapButtonGraphics.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Quintara::Map {

class MapClip;

// The button of an unlocked package that is not completed: its progress, its price while it is
// not bought, and the unlock animation of an extra package.
class ActivePackageMapButtonGraphics : public PackageMapButtonGraphics {
public:
    // A holder's sprite with its tint.
    struct HolderLook {
        std::shared_ptr<Engine::Sprite> sprite;
        Engine::Color color = Engine::Color::white();
    };
    enum class Holder { NonVipActive, VipActive, NotBought };
    // What the button shows, from the package's cost, purchase, kind and progress.
    struct Look {
        Holder holder = Holder::NonVipActive;
        bool activeGroup = true;
        bool notBoughtGroup = false;
        std::string progressText;
        float progress = 0.0f;
        std::string costText;
        bool enoughSC = false;
        bool newlyUnlockedAlert = false;
    };
    static Look ComputeLook(bool costsActive, int cost, bool bought, bool isVip, int completed, int total,
                            bool enoughSC);

    // Opens the buy-package popup for the package with a close callback; set by the screen that
    // provides the popup. Without it a tap that would buy opens level selection instead (logged).
    using BuyPackPopupOpener =
        std::function<void(std::shared_ptr<Campaign::PackageResourcesProvider>,
                           std::shared_ptr<Campaign::IMapCampaignProgression>, std::function<void()> onClose)>;
    static void SetBuyPackPopupOpener(BuyPackPopupOpener opener);
    static void ResetForTesting();

    Engine::Ref<Engine::Image> holderImage;
    Engine::Ref<Engine::GameObject> progressionSlider;  // its Slider component
    Engine::Ref<Engine::Text> progressionText;
    Engine::Ref<Engine::Image> packageIcon;
    Engine::Ref<Engine::GameObject> newlyUnlockedAlert;
    Engine::Ref<MapClip> unlockAnimation;
    Engine::Ref<Engine::GameObject> activeGroup, notBoughtGroup;
    std::vector<Engine::Ref<Engine::Text>> costsText;
    Engine::Ref<Engine::GameObject> enoughSCGroup, notEnoughSCGroup;
    HolderLook nonVipActiveHolderSprite, vipActiveHolderSprite, notBoughtHolderSprite;
    int packageSCCost = -1;

    void Setup(std::shared_ptr<Campaign::PackageResourcesProvider> packageProvider,
               std::shared_ptr<Campaign::IMapCampaignProgression> progression) override;
    void OnClick() override;
    void UpdateUI();
    void OnBought();
    [[noreturn]] void OnBoughtFail();
    void PlayUnlockAnimation();
    void SetPackVisualAsCompleted();

    const Look& CurrentLook() const { return look_; }

private:
    bool CostsApply() const;
    Look look_;
};

// The package's icon from its configuration as a sprite, or null.
std::shared_ptr<Engine::Sprite> PackageIconSprite(const Content::PackageConfig* config);

}  // namespace Quintara::Map
