/*
 * Checks the analytics senders against recording SDKs that list the calls they receive, so no
 * service is contacted. The fixture cases write a build configuration and a settings file into
 * temporary folders, start senders and compare the recorded calls and the captured log. The
 * remaining cases need no such files: they cover name conversion and purchases in the Swrve
 * sender, the parsing of button actions, the replacement of listeners and the assembly of the
 * product analytics sender. SDK replacements are installed before the object that uses them is
 * created, because adding the component starts it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "analytics/AmplitudeAnalyticsPermissions.h"
#include "analytics/KVAnalytics.h"
#include "analytics/senders/AmplitudeAnalytics.h"
#include "analytics/senders/AppsFlyerAppTracker.h"
#include "analytics/senders/AuxiliaryAnalyticsSystems.h"
#include "analytics/senders/CustomActionParserLib.h"
#include "analytics/senders/KVAnalyticsSingular.h"
#include "analytics/senders/KVAnalyticsSwrve.h"
#include "analytics/senders/SwrveClient.h"
#include "analytics/senders/SwrveEventsController.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/BuildConfig.h"
#include "framework/app/KVSettings.h"
#include "platform/testsupport/RecordingAnalyticsSdks.h"

namespace Quintara::Analytics {
namespace {

using Platform::Testing::RecordingAttributionSdk;
using Platform::Testing::RecordingEngagementSdk;
using Platform::Testing::RecordingInstallAttributionSdk;
using Platform::Testing::RecordingProductAnalyticsSdk;

using Parameters = std::vector<KVKit::AnalyticsParameter>;

void Write(const std::filesystem::path& path, const std::string& text) {
    // The stream does not create missing folders, so the parent is made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The game's own build configuration (which names the key settings) with a settings file that a
// case fills, and nothing in the environment.
class SendersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A variable left in the environment could supply a key that a case means to be missing,
        // so all of them are cleared before each case.
        for (const char* name :
             {"QUINTARA_AMPLITUDE_KEY_DEV", "QUINTARA_AMPLITUDE_KEY_PROD", "QUINTARA_APPSFLYER_KEY",
              "QUINTARA_SWRVE_APP_KEY", KVAnalyticsSingular::API_KEY, KVAnalyticsSingular::API_SECRET})
            unsetenv(name);
        std::ifstream in(std::string(QUINTARA_TEST_ASSETS) + "/resources/BuildConfig.json");
        buildConfig = nlohmann::json::parse(in);
        buildConfig["swrveAppId"] = "31337";  // the game ships none; the client needs a number
        UseBuildConfig();
    }
    void UseBuildConfig() {
        // The file has to be in place before the cached configuration is dropped. Without the
        // reset, a case that changes buildConfig would go on reading the previous values.
        Write(resources / "BuildConfig.json", buildConfig.dump());
        Engine::Resources::SetRoot(resources.Path());
        KVKit::BuildConfig::ResetCache();
    }
    void Settings(const nlohmann::json& values) {
        // Each call replaces the whole file, so a key from an earlier round does not survive into
        // the next one. Reload then makes the new values count.
        Write(settings / "settings.json", values.dump());
        KVKit::KVSettings::SetSettingsFile(settings / "settings.json");
        KVKit::KVSettings::Reload();
    }

    Engine::Runtime runtime;
    Engine::Testing::TempDir resources, settings;
    nlohmann::json buildConfig;
};

// Runs each sender once with its keys in place and once more for each key left empty. That gives
// one round without a key for Amplitude, AppsFlyer and Swrve, and two for Singular, which needs
// both a key and a secret.
TEST_F(SendersTest, EachSenderTakesItsKeyFromTheSettingsAndWithoutOneStaysOffWithOneWarning) {
    struct Sender {
        const char* name;
        std::vector<std::string> settingNames;              // the settings that hold its key
        std::function<std::vector<std::string>(void)> run;  // starts it twice and sets a user; the SDK's calls
    };
    const std::vector<Sender> senders = {
        {"Amplitude",
         {"QUINTARA_AMPLITUDE_KEY_DEV"},
         [] {
             auto sdk = std::make_shared<RecordingProductAnalyticsSdk>();
             AmplitudeAnalytics sender(nullptr, nullptr, sdk);
             sender.Initialize();
             // The second start must add nothing: the expected list holds a single init, and
             // without a key there is a single warning.
             sender.Initialize();
             sender.SetUserId("user-1");
             return sdk->calls;
         }},
        {"Singular",
         {KVAnalyticsSingular::API_KEY, KVAnalyticsSingular::API_SECRET},
         [] {
             auto sdk = std::make_shared<RecordingAttributionSdk>();
             KVAnalyticsSingular sender(sdk);
             sender.Initialize();
             sender.Initialize();
             sender.SetUserId("user-1");
             // Sent after the user id, because the expected calls also fix the order: start, user,
             // event.
             sender.SendEvent("pack_finished", {{"pack_name", "Easy"}, {"stars", 12}});
             return sdk->calls;
         }},
        {"AppsFlyer",
         {"QUINTARA_APPSFLYER_KEY"},
         [] {
             auto sdk = std::make_shared<RecordingInstallAttributionSdk>();
             // Installed before the component is added, since the tracker is given no SDK of its
             // own and AddComponent alone has to produce the expected calls.
             AppsFlyerWrapper::AppTracker::UseSdk(sdk);
             auto* object = Engine::GameObject::Create("AppTrackerObject");
             object->AddComponent<AppsFlyerWrapper::AppTracker>();
             return sdk->calls;
         }},
        {"Swrve",
         {"QUINTARA_SWRVE_APP_KEY"},
         [] {
             auto sdk = std::make_shared<RecordingEngagementSdk>();
             SwrveClient::UseSdk(sdk);
             // Counts how often the client is offered to the game. The count becomes an extra
             // "offered" entry below, so one list comparison covers both the SDK calls and the
             // registration.
             int offered = 0;
             SwrveClient::SetRegistration([&offered](SwrveClient&) { ++offered; });
             auto* object = Engine::GameObject::Create("SwrveClient");
             object->AddComponent<SwrveClient>();
             // Built without an SDK argument, so it sends through the one installed above. With
             // the key missing that SDK was never started, and the event must leave no trace in
             // its calls.
             KVAnalyticsSwrve sender;  // the client's SDK
             sender.SendEvent("game_level_started", Parameters{{"pack_name", "Easy"}});
             auto calls = sdk->calls;
             if (offered) calls.push_back("offered");
             return calls;
         }},
    };
    // The exact calls in their exact order. The values show where each part comes from:
    // "key-Swrve" is from the settings file, 31337 from the build configuration, and
    // game_level_started has become game.level.started.
    const std::map<std::string, std::vector<std::string>> expectedOn = {
        {"Amplitude", {"sessions on", "logging on", "init key-Amplitude", "user user-1"}},
        {"Singular", {"start key-Singular secret-Singular", "user user-1", "event pack_finished"}},
        {"AppsFlyer",
         {"debug off", "key key-AppsFlyer", "app com.kvstudio.quintara", "init key-AppsFlyer AppTrackerObject",
          "conversion AppTracker"}},
        {"Swrve", {"flush on", "init 31337 key-Swrve", "event game.level.started", "offered"}},
    };
    for (const auto& sender : senders) {
        SCOPED_TRACE(sender.name);
        {
            nlohmann::json values = nlohmann::json::object();
            const std::string name = sender.name;
            // Each key carries its sender's name, so a sender that read another one's setting
            // would fail the comparison, and a leaked key can be searched for in the log.
            values[sender.settingNames[0]] = "key-" + name;
            if (sender.settingNames.size() > 1) values[sender.settingNames[1]] = "secret-" + name;
            Settings(values);
            Engine::Testing::LogCapture log;
            EXPECT_EQ(sender.run(), expectedOn.at(sender.name)) << "started with the key of its setting";
            EXPECT_EQ(log.Count(Engine::LogType::Warning, "stays off"), 0);
            EXPECT_EQ(log.Count("key-" + name), 0) << "a key is never logged";
        }
        for (size_t missing = 0; missing < sender.settingNames.size(); ++missing) {
            nlohmann::json values = nlohmann::json::object();
            // Only the setting under test is empty and the others hold "value". For Singular,
            // round 0 lacks the key and round 1 the secret, so neither may be enough by itself.
            for (size_t i = 0; i < sender.settingNames.size(); ++i)
                values[sender.settingNames[i]] = i == missing ? "" : "value";
            Settings(values);
            Engine::Testing::LogCapture log;
            // Empty also means that no "offered" entry was added: a Swrve client that stays off is
            // not handed to the game.
            EXPECT_TRUE(sender.run().empty()) << "an empty key leaves the SDK untouched";
            EXPECT_EQ(log.Count(Engine::LogType::Warning, "stays off"), 1) << "one warning, however often started";
            // The sender has to name the one setting that is empty, not just the first of its
            // settings.
            EXPECT_EQ(log.Count(Engine::LogType::Warning, sender.settingNames[missing]), 1)
                << "the warning names the setting";
        }
    }
}

TEST_F(SendersTest, TheEngagementClientStaysOffWithoutANumericAppId) {
    // The key is present throughout, so the app id is the only reason left for the client to stay
    // off.
    Settings({{"QUINTARA_SWRVE_APP_KEY", "key"}});
    // Each text fails differently: "" and "abc" hold no number, "12x" has text after its number,
    // and "-4" and "0" are numbers but not positive.
    for (const char* appId : {"", "abc", "12x", "-4", "0"}) {
        SCOPED_TRACE(appId);
        buildConfig["swrveAppId"] = appId;
        UseBuildConfig();
        auto sdk = std::make_shared<RecordingEngagementSdk>();
        SwrveClient::UseSdk(sdk);
        Engine::Testing::LogCapture log;
        auto* client = Engine::GameObject::Create("SwrveClient")->AddComponent<SwrveClient>();
        EXPECT_TRUE(sdk->calls.empty());
        // Awake returned before taking an SDK, so the client answers false without asking one.
        EXPECT_FALSE(client->IsInitialized());
        EXPECT_EQ(log.Count(Engine::LogType::Warning, "stays off"), 1);
    }
}

TEST_F(SendersTest, TheBuildConfigurationNamesKeySettingsAndHoldsNoKey) {
    // Setting names are capitals, digits and underscores starting with a capital. A value with a
    // lower-case letter or a dash put there by mistake would fail the match.
    const std::regex settingName("[A-Z][A-Z0-9_]*");
    for (const auto* field : {"gameBuildKey", "appsFlyerKey", "swrveAppKey"})
        EXPECT_TRUE(std::regex_match(buildConfig[field].get<std::string>(), settingName)) << field;
    for (const auto* environment : {"Dev", "Prod"})
        EXPECT_TRUE(std::regex_match(buildConfig["amplitudeAPIKey"][environment].get<std::string>(), settingName));
}

TEST(KVAnalyticsSwrve, ForwardsEventsPropertiesAndPurchasesWithDotsForUnderscores) {
    auto sdk = std::make_shared<RecordingEngagementSdk>();
    KVAnalyticsSwrve sender(sdk);
    sender.SendEvent("game_level_started", Parameters{{"pack_name", "Easy"}});
    // The SDK was handed over but not started; the sender has to check that itself and drop the
    // event.
    EXPECT_TRUE(sdk->calls.empty()) << "nothing goes out before the client started the SDK";

    sdk->initialized = true;
    // The conversion applies to the event name, the parameter names and the text values alike:
    // "word_1" arrives as "word.1". The number 3 is sent as the text "3".
    sender.SendEvent("game_level_started", Parameters{{"pack_name", "word_1"}, {"level_number", 3}});
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].name, "game.level.started");
    EXPECT_EQ(sdk->events[0].payload,
              (Platform::IEngagementSdk::Payload{{"pack.name", "word.1"}, {"level.number", "3"}}));
    sender.SendEvent("iap_request", std::map<std::string, std::string>{{"product_id", "k_pack_1"}});
    EXPECT_EQ(sdk->events[1].payload, (Platform::IEngagementSdk::Payload{{"product.id", "k.pack.1"}}));
    // Both names become "a.b" once underscores are replaced, so one would overwrite the other. The
    // sender throws instead, before anything reaches the SDK.
    EXPECT_THROW(sender.SendEvent("twice", Parameters{{"a_b", "1"}, {"a.b", "2"}}), std::invalid_argument);
    EXPECT_EQ(sdk->events.size(), 2u) << "a refused event is not half sent";

    sender.SetUserProperty("current_softcurrency", "300");
    // Three layers of JSON: the receipt holds Payload as a text, which holds json as another text
    // with the order in it. Each layer adds a level of escaping, and the SDK must receive the
    // innermost text, {"orderId":"o1"}.
    const StoreProductPurchase pack{"k_pack_1", 1.99, "EUR",
                                    R"({"Store":"GooglePlay","TransactionID":"t1","Payload":)"
                                    R"("{\"json\":\"{\\\"orderId\\\":\\\"o1\\\"}\",\"signature\":\"sig\"}"})"};
    // The restored and the new purchase are otherwise identical, so the single k_pack_1 entry
    // expected below shows that the flag makes the difference.
    sender.LogPurchase(pack, "t1", /*productFromRestore=*/true);
    sender.LogPurchase(pack, "t1", false);
    Engine::Testing::LogCapture log;
    sender.LogPurchase({"k_pack_2", 4.99, "EUR", "not a receipt"}, "t2", false);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The store receipt cannot be read"));
    // Skips the two events sent above, which occupy the first two calls. The product id keeps its
    // underscores here, unlike the names and values of events.
    EXPECT_EQ(std::vector<std::string>(sdk->calls.begin() + 2, sdk->calls.end()),
              (std::vector<std::string>{"user current.softcurrency=300",
                                        "iap k_pack_1 1.990000 EUR [{\"orderId\":\"o1\"}] [sig]",
                                        "iap k_pack_2 4.990000 EUR [] []"}))
        << "a restored purchase is not reported; an unreadable receipt still is, without its data";
}

// An action counts only with the exact prefix, a known name and a value. An unknown name such as
// open gives Error but still hands back its value, "shop"; in the customX case a letter stands
// where the question mark must be, so no value is read at all.
TEST(CustomActionParserLib, ReadsTheActionOfAMessageButton) {
    const struct {
        const char* text;
        CustomActionType type;
        const char* value;
    } cases[] = {
        {"swrve://custom?iap=kProductVipLifetimeOffer", CustomActionType::Iap, "kProductVipLifetimeOffer"},
        {"swrve://custom?open=shop", CustomActionType::Error, "shop"},
        {"swrve://custom?iap=", CustomActionType::Error, ""},
        {"swrve://customXiap=kProductVipLifetimeOffer", CustomActionType::Error, ""},
        {"https://example.invalid/?iap=x", CustomActionType::Error, ""},
        {"", CustomActionType::Error, ""},
    };
    for (const auto& c : cases) {
        const auto data = CustomActionParserLib::ParseCustomAction(c.text);
        EXPECT_EQ(data.actionType, c.type) << c.text;
        EXPECT_EQ(data.actionValue, c.value) << c.text;
    }
}

// Writes its calls into a journal shared with other listeners, so the order between two of them
// can be checked. It holds a reference, so the journal has to outlive the listener's
// deregistration.
class CountingListener : public SwrveEventListener {
public:
    explicit CountingListener(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(tag) {}
    void OnRegister() override { journal_.push_back("register " + tag_); }
    void OnDeregister() override { journal_.push_back("deregister " + tag_); }

private:
    std::vector<std::string>& journal_;
    std::string tag_;
};

TEST(SwrveEventsController, ASecondListenerOfATypeReplacesTheFirst) {
    std::vector<std::string> journal;
    {
        // The inner scope ends the controller's life before the checks; its destructor deregisters
        // the listener that is still in place.
        SwrveEventsController controller;
        controller.Register(std::make_shared<CountingListener>(journal, "first"));
        // Both objects have the same type and so the same key in the controller, whatever their
        // tags say.
        controller.Register(std::make_shared<CountingListener>(journal, "second"));
        EXPECT_EQ(SwrveEventsController::RegisteredEvents().size(), 1u);
    }
    // The first listener is told to stop before the second is told to start, so the two are never
    // active together.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"register first", "deregister first", "register second", "deregister second"}));
    EXPECT_TRUE(SwrveEventsController::RegisteredEvents().empty());
}

TEST(AuxiliaryAnalyticsSystems, BuildsTheProductAnalyticsSenderWithItsListsAndRegistersNothing) {
    int requests = 0, purchases = 0;
    // The two hooks only count their calls and return the map unchanged, which shows whether each
    // one ended up in its own place.
    auto sender = AuxiliaryAnalyticsSystems::Initialize(
        [&requests](std::map<std::string, std::string> map) {
            ++requests;
            return map;
        },
        [&purchases](std::map<std::string, std::string> map) {
            ++purchases;
            return map;
        });
    ASSERT_TRUE(sender);
    const auto& events = AmplitudeAnalyticsPermissions::EventsWhiteList();
    const auto& properties = AmplitudeAnalyticsPermissions::UserPropertiesWhiteList();
    EXPECT_EQ(sender->EventPermissionMode, PermissionMode::Whitelist);
    // Compared as sets, so neither the order of the permission lists nor a repeated entry in them
    // matters.
    EXPECT_EQ(sender->EventPermissionEntities, std::set<std::string>(events.begin(), events.end()));
    EXPECT_EQ(sender->UserPropertiesPermissionEntities, std::set<std::string>(properties.begin(), properties.end()));
    // The accessor returns the stored hook, which is then called with an empty map. Swapped hooks
    // would still give 1 and 1, so the counts prove that both are stored and callable.
    sender->IapRequestPostProcess()({});
    sender->IapPurchasePostProcess()({});
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(purchases, 1);
    EXPECT_FALSE(sender->IsOn()) << "built, not started";
    EXPECT_TRUE(KVAnalytics::Instance().AnalyticsSystems().empty()) << "nothing is registered with the facade";
}

}  // namespace
}  // namespace Quintara::Analytics
