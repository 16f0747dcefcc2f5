/*
 * Fills the card of the package that follows the finished one, in the classic or expert look.
 * Initialize has to run first, since SetUnlockedPackage does nothing but return false without the
 * progression and package it stores.
 */
#include "puzzle/endscreen/EndGamePackUnlockGraphics.h"

#include "campaigns/IMapCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "screens/levelselect/LevelPictures.h"

namespace Quintara::Nonogram {

void EndGamePackUnlockGraphics::Initialize(const std::shared_ptr<Campaign::ICampaignProgression>& campaign,
                                           std::shared_ptr<Campaign::PackageResourcesProvider> package) {
    // The cast gives null for a campaign that is not a map; the package is then dropped too, so no
    // card can be filled.
    mapProgression = std::dynamic_pointer_cast<Campaign::IMapCampaignProgression>(campaign);
    packageResourcesProvider = mapProgression ? std::move(package) : nullptr;
}

bool EndGamePackUnlockGraphics::SetUnlockedPackage() {
    if (!mapProgression || !packageResourcesProvider) return false;
    auto next = mapProgression->GetNextPackageResourcesProvider(packageResourcesProvider);
    if (!next) return false;
    const bool expert = mapProgression->Type() == Campaign::CampaignType::Expert;
    for (auto& star : starsImageList)
        if (star) star->sprite = expert ? expertStarSprite : classicStarSprite;
    if (classicUnlockedPackHolder) classicUnlockedPackHolder->SetActive(!expert);
    if (expertUnlockedPackHolder) expertUnlockedPackHolder->SetActive(expert);
    auto& icon = expert ? expertIconImage : classicIconImage;
    const auto& config = next->PackageConfig();
    if (icon && config) {
        // When no picture is found, the icon keeps the sprite it had.
        if (auto sprite = LevelSelect::LevelPictures::FromAsset(config->Icon.Sprite)) {
            icon->sprite = std::move(sprite);
            icon->preserveAspect = true;
        }
    }
    if (config) SetUnlockedPackageLocaleKey(config->GetTitleLocaleKey());
    // True means that a next package exists, even if it had no config to supply an icon or name.
    return true;
}

void EndGamePackUnlockGraphics::SetUnlockedPackageLocaleKey(const std::string& key) {
    if (packNameText) packNameText->SetKey(key);
}

}  // namespace Quintara::Nonogram
