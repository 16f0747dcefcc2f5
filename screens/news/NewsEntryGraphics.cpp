/*
 * Fills one news card from its entry and the stored row, and turns a button press into a stored
 * claim. LoadEntryConfig has to come first, since the claim methods do nothing without an entry.
 * Both claim paths end in WriteClaimed, and row_ is the in-memory copy that Show reads to choose
 * between a button and the check mark.
 */
#include "screens/news/NewsEntryGraphics.h"

#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/sql/IDatabase.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/news/NewsEntry.h"
#include "screens/news/NewsStatus.h"
#include "startup/services/GameServices.h"

namespace Quintara::News {

using ServiceLocator::GameServices;

namespace {

// A key with no translation gives an empty label.
std::string Text(const std::string& key) {
    return OstrelLocalization::UI::Localization::Get(key).value_or(std::string());
}

// A new unclaimed row, in memory only.
Persistence::NewsEntryDao UnclaimedRow(const NewsEntry& entry) {
    Persistence::NewsEntryDao row;
    row.Id = entry.UniqueId;
    return row;
}

}  // namespace

void NewsEntryGraphics::LoadEntryConfig(std::shared_ptr<const NewsEntry> entry) {
    entry_ = std::move(entry);
    // A null entry leaves the card's last look in place, but its buttons no longer do anything.
    if (!entry_) return;
    auto stored = NewsStatus::GetRow(*entry_);
    row_ = stored ? *stored : UnclaimedRow(*entry_);
    Show();
}

void NewsEntryGraphics::Show() {
    if (!entry_) return;
    if (image) image->sprite = entry_->ImageSprite;
    if (titleLabel) titleLabel->text = Text(entry_->TitleLocaleKey);
    if (contentsLabel) contentsLabel->text = Text(entry_->ContentsLocaleKey);
    if (coinButtonLabel) coinButtonLabel->text = "+ " + std::to_string(entry_->Amount);
    // Everything that depends on the claim is hidden first, so each path below only turns on what
    // it needs.
    if (buttonsGroup) buttonsGroup->SetActive(false);
    if (checkMarkGroup) checkMarkGroup->SetActive(false);
    if (seenButton) seenButton->gameObject()->SetActive(false);
    if (coinButton) coinButton->gameObject()->SetActive(false);
    if (row_.Claimed) {
        if (checkMarkGroup) checkMarkGroup->SetActive(true);
        // The template starts with the picture at full size and the badge on, so only the claimed
        // state has to change them.
        if (image) image->gameObject()->rectTransform.localScale = {CLAIMED_IMAGE_SCALE, CLAIMED_IMAGE_SCALE};
        if (alertBadge) alertBadge->SetActive(false);
        return;
    }
    if (buttonsGroup) buttonsGroup->SetActive(true);
    if (entry_->Reward == RewardType::Coins) {
        if (coinButton) coinButton->gameObject()->SetActive(true);
    } else if (seenButton) {
        seenButton->gameObject()->SetActive(true);
    }
}

bool NewsEntryGraphics::WriteClaimed() {
    auto database = GameServices::GetService<Persistence::IDatabase>();
    // The change is made on a copy, so a failed insert leaves row_ unclaimed and the player can
    // press again.
    Persistence::NewsEntryDao claimed = row_;
    // The id is set again from the entry because it is the key GetRow searches by.
    claimed.Id = entry_->UniqueId;
    claimed.Claimed = true;
    if (!database || !database->InsertData(claimed)) {
        Engine::Debug::LogError("[NewsEntryGraphics] The claim of " + entry_->UniqueId + " could not be stored.");
        return false;
    }
    row_ = claimed;
    return true;
}

void NewsEntryGraphics::ClaimCoinReward() {
    // This stops a second press from paying again once row_ is claimed.
    if (!entry_ || row_.Claimed) return;
    // An entry without coins is still claimed, only without payment or animation.
    if (entry_->Reward != RewardType::Coins) {
        MarkEntryAsSeen();
        return;
    }
    // The claimed row is the reward's record: both are saved now, the coins first (see
    // CreditsWithRecord); a claim that is not stored pays nothing.
    if (!Economy::SoftCurrencyRecords::AwardWithRecord(entry_->Amount, Economy::CreditsReasons::NewsReward,
                                                       [this] { return WriteClaimed(); }))
        return;
    // The animation is only for show: the award has already succeeded, and a missing service just
    // skips it.
    if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
        animation->PlayCurrencyEarningAnimation(entry_->Amount, coinButton ? coinButton->gameObject() : nullptr,
                                                nullptr);
    Show();
}

void NewsEntryGraphics::MarkEntryAsSeen() {
    if (!entry_ || row_.Claimed) return;
    // When the write fails the card keeps its button.
    if (WriteClaimed()) Show();
}

}  // namespace Quintara::News
