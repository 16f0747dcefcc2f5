/*
 * Opens the purchase success popup and the VIP coins popup in English and German, and checks their
 * texts and a few pixels. Each round sets the language first, opens the popup, and then calls
 * Shoot, which waits, draws, reads one label and closes the popup again. Since the popups are
 * looked up by type, one must be gone before the next of its kind is opened. The pixel positions
 * hold only for frames 540 wide, which is why the width is asserted before they are used.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/popups/PopupScenes.h"
#include "screens/popups/PopupVipDailyRewardGraphics.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

struct Rgb {
    int r, g, b;
};
// Unpacks one pixel: red is in bits 16 to 23, green in 8 to 15, blue in the lowest eight, and the
// top byte is ignored. For example, 0xFFFF8010 gives 255, 128 and 16.
Rgb At(const Engine::PixelBuffer& frame, int x, int y) {
    const std::uint32_t p = frame.At(x, y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

using OstrelLocalization::UI::Localization;
using Quintara::Popups::PopupPurchaseSuccessGraphics;
using Quintara::Popups::PopupPurchaseSuccessSceneArguments;
using Quintara::Popups::PurchaseFeedbackMessageEnum;

// The feedback popups drawn off screen once open, with the game's sprites and texts. The pictures
// go to QUINTARA_SCREENSHOT_DIR when that is set, else to the test's temporary folder.
class FeedbackPopupScreenshotTest : public PopupScreenshotTesting::PopupScreenshotFixture {
protected:
    void RegisterPopupScenes() override { Quintara::Popups::PopupScenes::RegisterScenes(); }

    // Waits for the popup to open, draws it, saves the picture and closes it.
    template <class T>
    Engine::PixelBuffer Shoot(const std::string& scene, const std::string& file, std::string* shownText = nullptr) {
        // The condition below assigns this on each try, even while the popup is not open yet.
        // After a timeout it is therefore null only if no such popup was found on the last try.
        T* popup = nullptr;
        EXPECT_TRUE(runtime.RunUntil(
            [&] {
                popup = Engine::FindObjectOfType<T>();
                return popup && popup->IsOpen();
            },
            90));
        // ASSERT macros need a function returning void, so a missing popup is recorded by the
        // EXPECT above and an empty buffer is returned.
        if (!popup) return {};
        auto frame = Draw(*popup->gameObject(), file);
        // The label has to be read before ClosePopup, while its objects still exist. The purchase
        // popup carries its text in "Message", the other one in "Title". The word template is
        // required because the type of popup depends on T.
        if (shownText)
            *shownText = popup->gameObject()
                             ->FindChild("Panel")
                             ->FindChild(std::is_same_v<T, PopupPurchaseSuccessGraphics> ? "Message" : "Title")
                             ->template GetComponent<Engine::Text>()
                             ->text;
        popup->ClosePopup();
        // Waiting for the scene to unload keeps the next Shoot from finding this popup instead of
        // the new one.
        EXPECT_TRUE(runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 90));
        return frame;
    }
};

// After a coin pack, in English and in German.
TEST_F(FeedbackPopupScreenshotTest, PurchaseSuccessPopupDrawsInEnglishAndGerman) {
    auto shoot = [&](const std::string& language, std::string& message) {
        // Set before opening, so that the popup is built in this language. The language also ends
        // the file name, which keeps the two pictures apart.
        Localization::SetCurrentLanguage(language);
        PopupPurchaseSuccessGraphics::OpenPopup(PopupPurchaseSuccessSceneArguments::Create(
            PurchaseFeedbackMessageEnum::SoftCurrencyPack, nullptr, {"600"}));
        return Shoot<PopupPurchaseSuccessGraphics>(Quintara::Constants::SceneNames::PopupPurchaseSuccess,
                                                   "PopupPurchaseSuccess_" + language, &message);
    };
    std::string englishMessage, germanMessage;
    const auto english = shoot("en", englishMessage);
    const auto german = shoot("de", germanMessage);
    EXPECT_EQ(englishMessage, "600 coins have been added to your balance.");
    EXPECT_EQ(germanMessage, "600 Münzen wurden deinem Guthaben gutgeschrieben.");

    // Fatal, because the coordinates below mean nothing at another width.
    ASSERT_EQ(english.width, 540);
    // The card is white in its middle, the dim darkens the rest, the badge is green.
    const auto card = At(english, 270, 420);
    // Red and blue are both tested, so a strongly tinted card, such as a yellow one with little
    // blue, would fail.
    EXPECT_GT(card.r, 240);
    EXPECT_GT(card.b, 240);
    const auto dim = At(english, 10, 10);
    EXPECT_LT(dim.r, 60);
    const auto badge = At(english, 240, 330);
    EXPECT_GT(badge.g, badge.r);
    EXPECT_GT(badge.g, badge.b);
    // Counts unequal pixels in the region of 450 by 360 that holds the card's texts. More than 500
    // of its 162000 pixels, about 0.3 percent, must differ, so a few stray pixels are not enough.
    int differing = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 45; x < 495; ++x) differing += english.At(x, y) != german.At(x, y);
    EXPECT_GT(differing, 500) << "the texts differ";
}

// The VIP coins popup with the day's amount.
TEST_F(FeedbackPopupScreenshotTest, VipCoinsPopupDrawsTheDaysAmount) {
    auto vip = std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>();
    vip->dailyRewardAvailable = true;
    vip->amount = 100;
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
    Localization::SetCurrentLanguage("en");
    Quintara::Popups::PopupVipDailyRewardGraphics::OpenPopup();
    std::string title;
    const auto frame = Shoot<Quintara::Popups::PopupVipDailyRewardGraphics>(
        Quintara::Constants::SceneNames::PopupVipEarnedCoins, "PopupVipEarnedCoins_en", &title);
    EXPECT_EQ(title, "Your VIP status earned you 100 coins today!");
    ASSERT_EQ(frame.width, 540);
    const auto coin = At(frame, 270, 367);
    // Gold means much red and little blue; a white pixel would pass the first check and fail the
    // second.
    EXPECT_GT(coin.r, 200) << "the coin is gold";
    EXPECT_LT(coin.b, 120);

    Localization::SetCurrentLanguage("de");
    Quintara::Popups::PopupVipDailyRewardGraphics::OpenPopup();
    std::string germanTitle;
    Shoot<Quintara::Popups::PopupVipDailyRewardGraphics>(Quintara::Constants::SceneNames::PopupVipEarnedCoins,
                                                         "PopupVipEarnedCoins_de", &germanTitle);
    // The German wording is not fixed here: the title must differ from the English one and still
    // contain the amount.
    EXPECT_NE(germanTitle, title);
    EXPECT_NE(germanTitle.find("100"), std::string::npos) << germanTitle;
}

}  // namespace
