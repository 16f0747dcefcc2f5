/*
 * Checks the popups that tell the player about a finished purchase and about the daily VIP coins,
 * using the texts of General.json. A test opens a popup through its static OpenPopup, steps frames
 * until the popup can be found by scene name and has opened, and reads its labels. It then closes
 * the popup with the button or the back key and waits until the scene is unloaded. The purchase
 * popup also takes an action, which has to run once, after the locks have been returned.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupPurchaseSuccessSceneArguments.h"
#include "screens/popups/PopupVipDailyRewardGraphics.h"
#include "screens/tests/PopupTestFixture.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

using namespace Quintara::Popups;
using OstrelLocalization::UI::Localization;
using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;
using E = PurchaseFeedbackMessageEnum;

// Returns the whole file as one string. A missing file raises no error here: the string comes back
// empty, and the text checks fail later.
std::string GeneralTexts() {
    std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FeedbackPopupsTest : public PopupTesting::PopupFixture {
protected:
    // The base set-up comes first because it points the preferences at the test's own folder
    // before SetCurrentLanguage changes one of them.
    void SetUp() override {
        PopupFixture::SetUp();
        Localization::AddLocalizationStrings(GeneralTexts());
        Localization::SetCurrentLanguage("en");
    }
    // A failed ASSERT_NE leaves just this helper, not the test that called it, so the checks after
    // a missing button still run.
    void Click(PopupBaseGraphics& popup, const char* name) {
        auto* object = popup.gameObject()->FindChild("Panel")->FindChild(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    bool WaitClosed(const std::string& scene) {
        return runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 90, PopupTesting::kFrame);
    }
    // Red, green and blue may differ by less than 0.0001 to absorb float rounding, while one step
    // of an 8-bit channel, 1/255 or about 0.0039, still counts as different. Alpha has to match
    // exactly.
    bool SameColour(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f && a.a == b.a;
    }
};

TEST_F(FeedbackPopupsTest, TheArgumentsChooseTheMessageAndTheHeaderColour) {
    const Engine::Color green{124 / 255.0f, 216 / 255.0f, 80 / 255.0f, 1};
    struct Case {
        E type;
        std::vector<std::string> values;
        const char* message;
        Engine::Color header;
    };
    // Of these types only PackVipOffer expects a header colour other than green, and only
    // SoftCurrencyPack carries a value: "600" becomes the number in its message.
    const std::vector<Case> cases = {
        {E::Default, {}, "Your purchase went through. Enjoy!", green},
        {E::NoAds, {}, "Your purchase went through. Enjoy!", green},
        {E::Expert, {}, "Your purchase went through. Enjoy!", green},
        {E::SoftCurrencyPack, {"600"}, "600 coins have been added to your balance.", green},
        {E::VIPFreeTrial, {}, "Your VIP subscription is active. Enjoy every perk!", green},
        {E::VIPMonthly, {}, "Your VIP subscription is active. Enjoy every perk!", green},
        {E::VIPLifetime, {}, "You are a VIP for life. Enjoy every perk!", green},
        {E::PackVipOffer, {}, "Your VIP pack is ready. Have fun playing!", {1, 0, 137 / 255.0f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        int closed = 0;
        bool unlockedAtClose = false;
        // The lock state is sampled inside the action, since a check after the close would not
        // show whether the locks were still held when the action ran.
        auto onClose = [&] {
            ++closed;
            unlockedAtClose = Unlocked();
        };
        // Both forms of OpenPopup are exercised: type and action alone, or an argument object that
        // also holds the values for the text.
        if (c.values.empty())
            PopupPurchaseSuccessGraphics::OpenPopup(c.type, onClose);
        else
            PopupPurchaseSuccessGraphics::OpenPopup(
                PopupPurchaseSuccessSceneArguments::Create(c.type, onClose, c.values));
        PopupPurchaseSuccessGraphics* popup = nullptr;
        ASSERT_TRUE(runtime.RunUntil(
            [&] { return (popup = Find<PopupPurchaseSuccessGraphics>(SceneNames::PopupPurchaseSuccess)); }, 5,
            PopupTesting::kFrame));
        ASSERT_TRUE(RunUntilOpen(popup));
        EXPECT_EQ(popup->messageText->text, c.message);
        EXPECT_TRUE(SameColour(popup->HeaderImage->color, c.header));
        EXPECT_EQ(closed, 0);
        Click(*popup, "CloseButton");
        ASSERT_TRUE(WaitClosed(SceneNames::PopupPurchaseSuccess));
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(unlockedAtClose);
    }
}

TEST_F(FeedbackPopupsTest, ThePurchaseSuccessPopupClosesOnTheBackKeyAndRunsItsActionOnce) {
    int closed = 0;
    PopupPurchaseSuccessGraphics::OpenPopup(E::Default, [&] { ++closed; });
    auto* popup = Find<PopupPurchaseSuccessGraphics>(SceneNames::PopupPurchaseSuccess);
    ASSERT_TRUE(
        runtime.RunUntil([&] { return (popup = Find<PopupPurchaseSuccessGraphics>(SceneNames::PopupPurchaseSuccess)); },
                         5, PopupTesting::kFrame));
    ASSERT_TRUE(RunUntilOpen(popup));
    PressBack();
    // The second press arrives while the popup is closing and must not run the action again.
    PressBack();
    ASSERT_TRUE(WaitClosed(SceneNames::PopupPurchaseSuccess));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Unlocked());
}

TEST_F(FeedbackPopupsTest, TheVipCoinsPopupShowsTheDaysAmountInTheCurrentLanguage) {
    auto vip = std::make_shared<Quintara::Economy::Vip::Testing::StandInVipService>();
    vip->dailyRewardAvailable = true;
    vip->amount = 120;
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
    PopupVipDailyRewardGraphics::OpenPopup();
    PopupVipDailyRewardGraphics* popup = nullptr;
    ASSERT_TRUE(
        runtime.RunUntil([&] { return (popup = Find<PopupVipDailyRewardGraphics>(SceneNames::PopupVipEarnedCoins)); },
                         5, PopupTesting::kFrame));
    ASSERT_TRUE(popup->titleLabel);
    auto* title = popup->titleLabel->Text.Get();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(RunUntilOpen(popup));
    EXPECT_EQ(title->text, "Your VIP status earned you 120 coins today!");
    // The popup stays open and no frame runs before the next check, so the language change itself
    // has to rewrite the label, keeping the 120.
    Localization::SetCurrentLanguage("de");
    EXPECT_EQ(title->text, "Dein VIP-Status hat dir heute 120 Münzen eingebracht!");
    Click(*popup, "CloseButton");
    ASSERT_TRUE(WaitClosed(SceneNames::PopupVipEarnedCoins));
    EXPECT_TRUE(Unlocked());
}

}  // namespace
