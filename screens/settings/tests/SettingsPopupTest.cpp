#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/ICloudSaveClient.h"
#include "accounts/testsupport/CountingCloudSaveClient.h"
#include "economy/shop/ShopProductIds.h"
#include "economy/softcurrency/CreditsNames.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/app/KVApp.h"
#include "framework/privacy/PrivacyPolicy.h"
#include "framework/privacy/PrivacyPolicyAnalytics.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/cloud/CloudPopupScenes.h"
#include "screens/popups/FailedActionGraphics.h"
#include "screens/popups/FailedActionSceneArguments.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/settings/PopupPrivacyPolicyGDPRGraphics.h"
#include "screens/settings/SettingsGraphics.h"
#include "screens/settings/SettingsScenes.h"
#include "screens/tests/PopupTestFixture.h"
#include "screens/testsupport/ShopTestSupport.h"
#include "startup/services/IVipService.h"
#include "startup/testsupport/StandInVipService.h"

namespace {

using OstrelLocalization::UI::Localization;
using Quintara::ServiceLocator::GameServices;
using Quintara::Settings::PopupPrivacyPolicyGDPRGraphics;
using Quintara::Settings::SettingsGraphics;

// Needs no scene, since the step is plain arithmetic. The rows starting at -1 matter most: a
// simple modulo would turn -1 - 1 among 3 into 1, while the last language, 2, is wanted. With a
// count of 0 there is nothing to divide by, and the index comes back as it was, be it 0 or -1.
TEST(SettingsLanguageStep, WrapsBothWaysAndStaysWithoutLanguages) {
    struct Case {
        int index, step, count, expected;
    };
    for (const auto& c : std::vector<Case>{{2, +1, 3, 0},
                                           {0, -1, 3, 2},
                                           {1, +1, 3, 2},
                                           {1, -1, 3, 0},
                                           {-1, +1, 3, 0},
                                           {-1, -1, 3, 2},
                                           {0, +1, 1, 0},
                                           {0, +1, 0, 0},
                                           {-1, -1, 0, -1}})
        EXPECT_EQ(SettingsGraphics::StepLanguage(c.index, c.step, c.count), c.expected)
            << c.index << " " << c.step << " of " << c.count;
}

// The flags are read on each call, so a test can change them between two openings without
// registering the service again.
struct Vip : Quintara::Economy::Vip::Testing::StandInVipService {
    bool lifetime = false, subscribed = false;
    bool IsLifetimeVip() override { return lifetime; }
    bool HasActiveSubscription() override { return subscribed; }
};

// Keeps consent data for one test only: SetUp makes a new store each time, so an answer given in
// one test cannot reach the next. A second save under the same key replaces the first.
struct MemoryStore : KVKit::IKVJsonStore {
    std::map<std::string, std::string> rows;
    void SaveJson(const std::string& key, const std::string& json) override { rows[key] = json; }
    std::optional<std::string> LoadJson(const std::string& key) override {
        auto found = rows.find(key);
        // The explicit optional gives both branches a common type, which nullopt and a plain
        // string do not have. A missing key gives no value, which differs from a stored empty
        // string.
        return found == rows.end() ? std::nullopt : std::optional(found->second);
    }
};

// Records the names of events in the order they were sent and drops their parameters.
struct Sink : KVKit::IAnalytics {
    std::vector<std::string> events;
    void SendEvent(const std::string& name, const std::vector<KVKit::AnalyticsParameter>&) override {
        events.push_back(name);
    }
};

// Records each address and reports success, so a link can be tapped without a browser being
// opened.
struct Opener : KVKit::IWebRequests {
    std::vector<std::string> opened;
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class SettingsPopupTest : public PopupTesting::PopupFixture {
protected:
    // The base fixture is set up first and torn down last. All the replacements below have to be
    // in place before a test opens its popup.
    void SetUp() override {
        PopupFixture::SetUp();
        Quintara::Persistence::KVPlayerPrefs::SetInstance(
            std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>());
        // Each language carries a single text, because the tests need only the set of languages
        // and their order: a, b, c.
        Localization::AddLocalizationStrings(
            R"({"a": {"SettingsTitleLocaleKey": "A"}, "b": {"SettingsTitleLocaleKey": "B"},
                "c": {"SettingsTitleLocaleKey": "C"}})");
        Quintara::Settings::SettingsScenes::RegisterScenes();
        Quintara::Cloud::CloudPopupScenes::RegisterScenes();
        GameServices::RegisterService<Quintara::Accounts::ICloudSaveClient>(cloud);
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
        policy = std::make_shared<KVKit::PrivacyPolicy>(nullptr, std::make_shared<MemoryStore>(),
                                                        std::make_shared<KVKit::PrivacyPolicyAnalytics>(sink), opener,
                                                        nullptr);
        // The policy is initialised before it is published in KVApp, so a popup cannot meet one
        // that is half set up.
        policy->Initialize();
        KVKit::KVApp::PrivacyPolicy = policy;
    }
    void TearDown() override {
        Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);
        PopupFixture::TearDown();
    }

    // Returns null when the popup could not be loaded. A function with a result cannot use ASSERT,
    // so callers assert on the pointer before they use it.
    SettingsGraphics* OpenSettings() {
        auto* popup = Open<SettingsGraphics>("settings", "Settings");
        EXPECT_TRUE(popup && RunUntilOpen(popup));
        return popup;
    }
    // Invokes the button's click event directly, without a pointer position, so it does not show
    // whether a player could reach the button. A failed assertion here ends only this helper, not
    // the test that called it.
    void Tap(Engine::GameObject& root, const std::string& name) {
        auto* button = FindObject(root, name);
        ASSERT_TRUE(button) << name;
        button->GetComponent<Engine::Button>()->onClick.Invoke();
        Frames(2);
    }
    // Searches depth first, starting with the root itself, and returns the first match or null.
    // Names such as Label occur in several rows, so a search is only useful for a name that is
    // unique under the root.
    static Engine::GameObject* FindObject(Engine::GameObject& root, const std::string& name) {
        if (root.name == name) return &root;
        for (const auto& child : root.children())
            if (auto* found = FindObject(*child, name)) return found;
        return nullptr;
    }
    // Returns false if the scene is still loaded when the wait runs out. After a true result the
    // popup is gone with its scene, and the reference passed in must not be used again.
    bool CloseAndWait(Quintara::Popups::PopupBaseGraphics& popup, const std::string& scene) {
        popup.ClosePopup();
        return runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 120, PopupTesting::kFrame);
    }

    std::shared_ptr<Quintara::Accounts::Testing::CountingCloudSaveClient> cloud =
        std::make_shared<Quintara::Accounts::Testing::CountingCloudSaveClient>();
    std::shared_ptr<Vip> vip = std::make_shared<Vip>();
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<KVKit::PrivacyPolicy> policy;
};

// With languages a, b, c and c current, next selects a and previous from a selects c; the close
// asks for one upload, also when the language came back to where it was. Without a change it
// asks for none.
TEST_F(SettingsPopupTest, TheSelectorWrapsAndAChangedLanguageAsksForOneUploadOnClose) {
    // Set before the opening, because the popup looks up its starting index then: c is the third
    // of three, so 2.
    Localization::SetCurrentLanguage("c");
    auto* popup = OpenSettings();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->languagesList, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(popup->languageSelectorIndex, 2);
    // From index 2 one step forward wraps to 0, language a; the step back from 0 wraps to 2,
    // language c.
    popup->SelectNextLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), "a");
    popup->SelectPreviousLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), "c");
    EXPECT_TRUE(CloseAndWait(*popup, "Settings"));
    EXPECT_EQ(cloud->UploadRequests, 1);

    // A second popup with no change leaves the count at 1, which shows that the record of changes
    // does not carry over from the popup before it.
    auto* unchanged = OpenSettings();
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(CloseAndWait(*unchanged, "Settings"));
    EXPECT_EQ(cloud->UploadRequests, 1) << "nothing changed, nothing uploaded";
    EXPECT_TRUE(Unlocked());
}

// A language that is not among the loaded ones: next goes to the first.
TEST_F(SettingsPopupTest, FromALanguageOutsideTheListNextSelectsTheFirst) {
    Localization::SetCurrentLanguage("zz");
    auto* popup = OpenSettings();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->languageSelectorIndex, -1);
    // The step goes from -1 to 0, so the first language is chosen without a special start value.
    popup->SelectNextLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), "a");
}

// No texts loaded: the popup opens and stays usable, the selector changes nothing.
TEST_F(SettingsPopupTest, WithoutLanguagesThePopupStaysOpenAndUsable) {
    // Drops the texts that SetUp loaded. This has to happen before the opening, as the popup would
    // otherwise list a, b and c.
    Localization::Dispose();
    auto* popup = OpenSettings();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->languagesList.empty());
    popup->SelectNextLanguage();
    popup->SelectPreviousLanguage();
    Frames(2);
    EXPECT_TRUE(popup->IsOpen());
    // With no languages the two steps above must not count as changes, or the close further down
    // would ask for an upload.
    EXPECT_FALSE(popup->madeChanges);
    // A link that still opens its page shows that the rest of the popup was set up despite the
    // empty list.
    Tap(*popup->gameObject(), "PrivacyPolicyLink");
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(CloseAndWait(*popup, "Settings"));
    EXPECT_EQ(cloud->UploadRequests, 0);
}

// Each case sets the flags first and then opens a new popup, so the text read belongs to that
// case. With both flags set the subscription wins; with neither, the label is empty.
TEST_F(SettingsPopupTest, TheVipLabelNamesTheSubscriptionBeforeTheLifetime) {
    struct Case {
        bool subscribed, lifetime;
        const char* shown;
    };
    for (const auto& c :
         std::vector<Case>{{true, true, "VIP Subscription"}, {false, true, "VIP Lifetime"}, {false, false, ""}}) {
        vip->subscribed = c.subscribed;
        vip->lifetime = c.lifetime;
        auto* popup = OpenSettings();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->VipStatus->text, c.shown);
        EXPECT_TRUE(CloseAndWait(*popup, "Settings"));
    }
}

// The hidden login buttons stay hidden after the connect or the disconnect popup has closed.
TEST_F(SettingsPopupTest, TheLoginButtonsStayHiddenAfterTheCloudPopupsClose) {
    auto* popup = OpenSettings();
    ASSERT_TRUE(popup);
    for (bool connect : {true, false}) {
        if (connect)
            popup->FacebookLogin();
        else
            popup->FacebookLogout();
        const std::string scene = connect ? "PopupWantCloudSync" : "PopupWantCloudDesync";
        Quintara::Popups::PopupBaseGraphics* cloudPopup = nullptr;
        // The assignment inside the condition is intended: the wait ends once Find returns a
        // popup, and cloudPopup keeps it for the lines below.
        ASSERT_TRUE(runtime.RunUntil([&] { return (cloudPopup = Find<Quintara::Popups::PopupBaseGraphics>(scene)); },
                                     10, PopupTesting::kFrame));
        ASSERT_TRUE(RunUntilOpen(cloudPopup));
        EXPECT_TRUE(CloseAndWait(*cloudPopup, scene));
        // Both buttons are checked after each of the two popups, so neither connecting nor
        // disconnecting may bring back either one. The settings popup stays open underneath, which
        // keeps its pointer usable in both passes.
        EXPECT_FALSE(popup->facebookLoginButton->gameObject()->activeSelf());
        EXPECT_FALSE(popup->facebookLogoutButton->gameObject()->activeSelf());
    }
}

// The consent popup on the first ask: a tap beside the card does nothing and the back key asks
// whether to leave the game; an answer is recorded and closes it. Asked again, both close it.
TEST_F(SettingsPopupTest, TheFirstConsentAskCannotBeDismissedButALaterOneCan) {
    auto* first = Open<PopupPrivacyPolicyGDPRGraphics>("privacy-policy-gdpr", "PopupPrivacyPolicyGDPR");
    ASSERT_TRUE(first && RunUntilOpen(first));
    EXPECT_TRUE(PopupPrivacyPolicyGDPRGraphics::IsFirstTime());
    first->BackgroundButton->onClick.Invoke();
    // Gives a close time to take effect; checked at once, the popup could still count as open
    // although the tap had started to close it.
    Frames(30);
    EXPECT_TRUE(first->IsOpen()) << "the tap beside the card does nothing";
    PressBack();
    EXPECT_TRUE(runtime.RunUntil([] { return Engine::SceneManager::IsSceneLoaded("PopupExitGameConfirmation"); }, 10,
                                 PopupTesting::kFrame));
    auto* exit = Find<Quintara::Popups::PopupBaseGraphics>("PopupExitGameConfirmation");
    ASSERT_TRUE(exit && RunUntilOpen(exit));
    // Leaving the question unanswered has to return the player to the consent popup, which is
    // still waiting for its answer.
    EXPECT_TRUE(CloseAndWait(*exit, "PopupExitGameConfirmation"));
    EXPECT_TRUE(first->IsOpen());
    Tap(*first->gameObject(), "AcceptButton");
    EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPrivacyPolicyGDPR"); }, 120,
                                 PopupTesting::kFrame));
    EXPECT_TRUE(policy->HasConsented());
    EXPECT_FALSE(PopupPrivacyPolicyGDPRGraphics::IsFirstTime());
    // The list holds exactly one event, so the tap beside the card, the back key and the exit
    // question sent nothing; only the answer did.
    EXPECT_EQ(sink->events, std::vector<std::string>{"kv_privacy_consent_changed"});

    // The answer above has ended the first ask, so each way of dismissing gets a newly opened
    // popup and has to close it.
    for (bool byBackKey : {false, true}) {
        auto* again = Open<PopupPrivacyPolicyGDPRGraphics>("privacy-policy-gdpr", "PopupPrivacyPolicyGDPR");
        ASSERT_TRUE(again && RunUntilOpen(again));
        if (byBackKey)
            PressBack();
        else
            again->BackgroundButton->onClick.Invoke();
        EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPrivacyPolicyGDPR"); }, 120,
                                     PopupTesting::kFrame))
            << byBackKey;
    }
    EXPECT_TRUE(policy->HasConsented()) << "closing is no answer";
    EXPECT_TRUE(Unlocked());
}

// A restore that worked shows the purchase success; one that failed with nothing to give back shows
// the purchase failure notice. Without the store side nothing happens.
TEST_F(SettingsPopupTest, ARestoreShowsItsOutcome) {
    // Hands out promises that are already settled. The flag is read on each call, so one shop can
    // first succeed and then fail.
    struct Shop : ShopTesting::StandInShop {
        bool fails = false;
        KVKit::Promise<void> RestorePurchases() override {
            return fails ? KVKit::Promise<void>::Rejected(std::runtime_error("Restore failed"))
                         : KVKit::Promise<void>::Resolved();
        }
    };
    auto* popup = OpenSettings();
    ASSERT_TRUE(popup);
    // No shop is installed yet, so this covers the case without a store side. A few frames pass
    // before the checks, to give a popup the chance to appear.
    popup->AttemptToRestorePurchases();
    Frames(5);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupPurchaseSuccess"));
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded("PopupActionFail"));

    auto shop = std::make_shared<Shop>();
    shop->Install(shop);
    popup->AttemptToRestorePurchases();
    // This call mainly gives the pointer its type; the wait below searches again until the popup
    // exists.
    auto* success = Find<Quintara::Popups::PopupPurchaseSuccessGraphics>("PopupPurchaseSuccess");
    ASSERT_TRUE(runtime.RunUntil(
        [&] { return (success = Find<Quintara::Popups::PopupPurchaseSuccessGraphics>("PopupPurchaseSuccess")); }, 10,
        PopupTesting::kFrame));
    ASSERT_TRUE(RunUntilOpen(success));
    EXPECT_TRUE(CloseAndWait(*success, "PopupPurchaseSuccess"));

    // This shop has no bought products to give back from, so a failed restore leads to the failure
    // notice. The next test covers a failure where something is still missing.
    shop->fails = true;
    popup->AttemptToRestorePurchases();
    Quintara::Popups::FailedActionGraphics* failure = nullptr;
    ASSERT_TRUE(
        runtime.RunUntil([&] { return (failure = Find<Quintara::Popups::FailedActionGraphics>("PopupActionFail")); },
                         10, PopupTesting::kFrame));
    ASSERT_TRUE(RunUntilOpen(failure));
    EXPECT_EQ(failure->sceneArguments->failedActionType, Quintara::Popups::FailedActionType::Purchase);
    // The shop is installed globally, so it has to be removed here, or a later test that counts on
    // having no store side would find this one.
    Quintara::Economy::KVShop::ResetForTesting();
}

// The settings' restore gives back, through the shop's one restore rule, only the credits a bought
// non-consumable product misses: a balance the player holds is never lowered and coins never come
// back, whether the store's restore worked or failed.
TEST_F(SettingsPopupTest, ARestoreGivesBackOnlyMissingCreditsAndNeverTheCoins) {
    namespace Economy = Quintara::Economy;
    using Economy::CreditsNames;
    struct Shop : ShopTesting::StandInShop {
        bool fails = false;
        // Owns the config entries that the products in `owned` point to. It is declared first so
        // that it is destroyed last; with the order reversed, the entries would go before the
        // products that refer to them.
        std::vector<std::unique_ptr<Economy::KVProductConfigEntry>> bought;
        std::map<std::string, std::shared_ptr<Product>> owned;
        // A product bought once that grants the credits given.
        void Bought(const std::string& name, std::vector<Economy::KVSerialCredit> credits) {
            auto entry = std::make_unique<Economy::KVProductConfigEntry>();
            entry->Name = name;
            entry->isIap = true;
            entry->creditsToReceive = std::move(credits);
            // Takes the bare pointer while `entry` still owns the object. The move into `bought`
            // afterwards does not change the object's address, nor does growth of that vector, so
            // the product's pointer stays valid.
            owned[name] = std::make_shared<Product>(entry.get(), 1, KVKit::StoreName::Google);
            bought.push_back(std::move(entry));
        }
        std::shared_ptr<Economy::KVProductProtected> GetProduct(const std::string& name) const override {
            const auto it = owned.find(name);
            // A name that was never passed to Bought gives null.
            return it == owned.end() ? nullptr : it->second;
        }
        KVKit::Promise<void> RestorePurchases() override {
            return fails ? KVKit::Promise<void>::Rejected(std::runtime_error("Restore failed"))
                         : KVKit::Promise<void>::Resolved();
        }
    };
    // Both passes share the same expectations: when a missing credit can be given back, the
    // success popup appears even if the store's own restore failed.
    for (const bool storeFails : {false, true}) {
        SCOPED_TRACE(storeFails ? "the store's restore failed" : "the store's restore worked");
        // Created anew in each pass, so the credit given back in the first does not count as held
        // in the second.
        Economy::Testing::SoftCurrencyTestCredit credits;
        credits.Install();
        credits.Balance = 40;
        credits.store->SetCredits(CreditsNames::NoAds, 3, "held");
        auto shop = std::make_shared<Shop>();
        shop->fails = storeFails;
        // No-ads is held (3 of the 1 it grants); the lifetime VIP and its coins are missing.
        shop->Bought(Economy::ShopProductIds::NoAds, {{CreditsNames::NoAds, 0, 1}});
        // With 3 no-ads held, the 1 granted here is not missing and the 3 stay. Lifetime VIP goes
        // from 0 to 1. The 500 coins are passed over, so the balance stays at 40 and does not
        // become 540.
        shop->Bought(
            Economy::ShopProductIds::VipLifetime,
            {{CreditsNames::NoAds, 0, 1}, {CreditsNames::VipLifetime, 0, 1}, {CreditsNames::SoftCurrency, 0, 500}});
        shop->Install(shop);
        auto* popup = OpenSettings();
        ASSERT_TRUE(popup);
        popup->AttemptToRestorePurchases();
        auto* success = Find<Quintara::Popups::PopupPurchaseSuccessGraphics>("PopupPurchaseSuccess");
        ASSERT_TRUE(runtime.RunUntil(
            [&] { return (success = Find<Quintara::Popups::PopupPurchaseSuccessGraphics>("PopupPurchaseSuccess")); },
            10, PopupTesting::kFrame))
            << "something came back";
        EXPECT_EQ(credits.store->GetCreditValue(CreditsNames::VipLifetime), 1);
        EXPECT_EQ(credits.store->GetCreditValue(CreditsNames::NoAds), 3) << "a held balance is never lowered";
        EXPECT_EQ(credits.Balance, 40) << "coins never come back";
        ASSERT_TRUE(RunUntilOpen(success));
        EXPECT_TRUE(CloseAndWait(*success, "PopupPurchaseSuccess"));
        // The settings popup has to survive the success popup shown over it. It is then closed so
        // that the next pass opens one against its own shop and credits.
        ASSERT_TRUE(popup->IsOpen());
        EXPECT_TRUE(CloseAndWait(*popup, "Settings"));
        Quintara::Economy::KVShop::ResetForTesting();
    }
}

}  // namespace
