/*
 * Drives the share button through real frames, with the sheet, clock, credits, prefs and remote
 * config replaced by objects the tests control. The fixture builds a small canvas holding the
 * button, and Tap runs enough frames for the picture to reach the sheet. The tests cover the
 * picture and message handed over, which answers pay the prize, and when the button hides.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "persistence/testsupport/MemoryPlayerPrefs.h"
#include "platform/testsupport/ScriptedShareSheet.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/share/ScreenShareButtonGraphics.h"
#include "screens/testsupport/FramePixels.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Platform::IShareSheet;
using Quintara::Share::ScreenShareButtonGraphics;
using Clock = std::chrono::system_clock;

// The share button on a drawn canvas over a memory credit store, the scripted share sheet and a
// clock the test moves.
class ScreenShareTest : public ::testing::Test {
protected:
    // The replacements must be in place before Build, because the button's Start reads the config
    // and asks the sheet whether it is available. The balance of 100 and the reward of 25 give the
    // 125 expected after a paid share.
    void SetUp() override {
        // Points the persistent data folder at the temporary directory, so pictures land there and
        // numbering starts at 0 for each test.
        Engine::Application::Configure({.dataDir = data.Path()});
        Quintara::Persistence::KVPlayerPrefs::SetInstance(prefs);
        credits.Install();
        credits.Balance = 100;
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
        remoteConfig->values[Quintara::Constants::RemoteConfigKeys::EndGameRemoteConfig] =
            R"({"EnableScreenShare": true, "ScreenShareReward": 25})";
        Quintara::ServiceLocator::GameServices::RegisterService<KVKit::IRemoteConfig>(remoteConfig);
        ScreenShareButtonGraphics::UseShareSheet(sheet);
        // Captures the fixture, so a later change to now is what the button reads next.
        ScreenShareButtonGraphics::Now = [this] { return now; };
        OstrelLocalization::UI::Localization::AddLocalizationStrings(
            R"({"en": {"ShareMessage_v1_LocaleKey": "Solved in Quintara: {0}"}})");
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        ui.Attach(runtime);
    }
    void TearDown() override {
        // Null when the test has already destroyed its own canvas.
        if (root) Engine::Destroy(root);
        runtime.Step(Engine::Testing::kFrame);
        Quintara::Persistence::KVPlayerPrefs::SetInstance(nullptr);
    }

    // Builds the canvas and wires the button's references by hand, in place of a scene. They are
    // set before the step because Start uses them, and the tests read what Start set as soon as
    // Build returns.
    ScreenShareButtonGraphics* Build() {
        root = Engine::GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
        // A known solid colour behind everything, which the picture test looks for near a corner.
        root->AddComponent<Engine::Image>()->color = Engine::Color{0.2f, 0.4f, 0.8f, 1};
        auto* holder = Engine::GameObject::Create("ScreenShare", root);
        auto* share = holder->AddComponent<ScreenShareButtonGraphics>();
        auto* button = Engine::GameObject::Create("ShareButton", holder);
        button->AddComponent<Engine::Image>();
        share->shareButton = button->AddComponent<Engine::Button>();
        auto* prize = Engine::GameObject::Create("PrizeInfo", holder);
        share->prizeInfoContainer = prize;
        share->prizeLabel = prize->AddComponent<Engine::Text>();
        // One object serves as container, label and icon, which is enough for these checks.
        share->prizeIcon = prize;
        runtime.Step(Engine::Testing::kFrame);
        return share;
    }
    // Invokes the click event directly, so it reaches ShareScreen whether or not the button is
    // interactable.
    void Tap(ScreenShareButtonGraphics& share) {
        share.shareButton->onClick.Invoke();
        Engine::Testing::StepFrames(runtime, 3);  // the capture waits for its frame
    }
    int Events(const std::string& name) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& r : recorder->Records()) count += r.name == name;
        return count;
    }

    // Declared first, so it is destroyed last, after the members that may still use the folder.
    Engine::Testing::TempDir data;
    std::shared_ptr<Quintara::Persistence::Testing::MemoryPlayerPrefs> prefs =
        std::make_shared<Quintara::Persistence::Testing::MemoryPlayerPrefs>();
    Quintara::Economy::Testing::SoftCurrencyTestCredit credits;
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> recorder =
        std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
    std::shared_ptr<Quintara::Economy::Testing::TableRemoteConfig> remoteConfig =
        std::make_shared<Quintara::Economy::Testing::TableRemoteConfig>();
    std::shared_ptr<Platform::Testing::ScriptedShareSheet> sheet =
        std::make_shared<Platform::Testing::ScriptedShareSheet>();
    Clock::time_point now = Clock::now();
    Engine::Runtime runtime;
    // Must stay above ui, which is constructed from it and so has to be destroyed before it. The
    // 270 by 480 size is what the pictures are checked against.
    Engine::SdlRenderer renderer{{"share", 270, 480, true}};
    Engine::UiSystem ui{renderer};
    // The canvas of the latest Build; null when there is none to destroy.
    Engine::GameObject* root = nullptr;
};

TEST_F(ScreenShareTest, EachShareOfADayWritesTheNextFreePictureAndHandsItToTheSheetWithTheLink) {
    // Cancelled clears userDidShare, without which the second and third taps would return at once
    // from ShareScreen.
    sheet->answer = IShareSheet::Result::Cancelled;  // the button takes another tap
    auto* share = Build();
    ASSERT_TRUE(share->gameObject()->activeSelf());
    EXPECT_EQ(share->prizeLabel->text, "+ 25");
    // Each tap finds the earlier pictures on disk, so the names end in _0, _1 and _2.
    for (int i = 0; i < 3; ++i) Tap(*share);
    ASSERT_EQ(sheet->shown.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const fs::path file = sheet->shown[k].filePaths.at(0);
        EXPECT_EQ(file.parent_path(), Engine::Application::PersistentDataPath());
        // "QuintaraScreenShot_" is 19 characters long, and the "_0.png" compared below is 6, which
        // holds while the number has one digit.
        EXPECT_EQ(file.filename().string().substr(0, 19), "QuintaraScreenShot_");
        EXPECT_EQ(file.filename().string().substr(file.filename().string().size() - 6),
                  "_" + std::to_string(k) + ".png");
        // An assertion, since reading the picture makes sense only when the file is there.
        ASSERT_TRUE(fs::exists(file));
        // The picture is the screen as drawn: its size, the canvas's blue backing in a corner.
        const auto picture = PixelTesting::ReadPng(file);
        EXPECT_EQ(picture.width, 270);
        EXPECT_EQ(picture.height, 480);
        EXPECT_TRUE(PixelTesting::Shows(picture, 4, 4, Engine::Color{0.2f, 0.4f, 0.8f, 1}));
        EXPECT_EQ(sheet->shown[k].text, std::string("Solved in Quintara: ") + ScreenShareButtonGraphics::ShareUrl);
    }
    // Backed-out shares still count, because the total goes up on the tap.
    EXPECT_EQ(ScreenShareButtonGraphics::ShareTotalClicks(), 3);
    EXPECT_EQ(Events("share_button_clicked"), 6) << "the click event and the catalogue's, each tap";
    EXPECT_EQ(credits.Balance, 100) << "a share backed out of pays nothing";
}

// Runs each answer against a fresh button and checks the balance both before and after the sheet
// answers, with a pause and resume around each check.
TEST_F(ScreenShareTest, OnlyAConfirmedShareLaterThanTheTapPaysItsPrizeOnceAndResumesNeverPay) {
    struct Case {
        const char* name;
        IShareSheet::Result answer;
        int secondsAfterTap;  // when the sheet answers
        int balance;
        bool shown, interactable;
    };
    // Only the first case passes ConfirmShare, giving 100 + 25 = 125 and hiding the button.
    // Cancelled alone makes the button interactable again. In the last case the answer comes 60
    // seconds before the tap's time, so ConfirmShare returns before it sends the event or pays.
    const Case cases[] = {
        {"confirmed", IShareSheet::Result::Shared, 5, 125, false, false},
        {"not available", IShareSheet::Result::NotAvailable, 5, 100, true, false},
        {"cancelled", IShareSheet::Result::Cancelled, 5, 100, true, true},
        {"clock set back", IShareSheet::Result::Shared, -60, 100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        credits.Balance = 100;
        // The sheet keeps its answer until Answer() is called, which leaves room to pause, resume
        // and move the clock in between.
        sheet->holdAnswer = true;
        auto* share = Build();
        Tap(*share);
        ASSERT_EQ(sheet->shown.size(), 1u);
        // The sheet takes the app to the background and back before it answers: no prize for that.
        runtime.SendApplicationPause(true);
        runtime.SendApplicationPause(false);
        runtime.Step(Engine::Testing::kFrame);
        EXPECT_EQ(credits.Balance, 100);
        // The shift stays for the cases that follow, but each new tap is stamped with the clock as
        // it then stands, so only the gap within a case matters.
        now += std::chrono::seconds(c.secondsAfterTap);
        sheet->Answer(c.answer);
        // A second resume, now after the answer, must not add another prize.
        runtime.SendApplicationPause(true);
        runtime.SendApplicationPause(false);
        runtime.Step(Engine::Testing::kFrame);
        EXPECT_EQ(credits.Balance, c.balance);
        EXPECT_EQ(share->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(share->shareButton->interactable, c.interactable);
        // The event is expected exactly where the balance rose, so refused and cancelled shares
        // must send none.
        EXPECT_EQ(Events("shared_game"), c.balance > 100 ? 1 : 0);
        Engine::Destroy(root);
        // Keeps TearDown from destroying the same canvas again.
        root = nullptr;
        runtime.Step(Engine::Testing::kFrame);
        // The sheet and recorder are shared by all the cases, and the checks above expect a single
        // shown share and count events from zero.
        sheet->shown.clear();
        recorder->Clear();
    }
}

// Checks both halves of Start's condition: a reward of 0 hides the button although sharing is
// enabled, and a reward of 25 hides it when the sheet isn't available.
TEST_F(ScreenShareTest, WithoutAPrizeOrAShareSheetTheButtonHidesItself) {
    struct Case {
        const char* record;
        bool sheetAvailable;
    };
    for (const Case& c : {Case{R"({"EnableScreenShare": true, "ScreenShareReward": 0})", true}, Case{"", true},
                          Case{R"({"EnableScreenShare": true, "ScreenShareReward": 25})", false}}) {
        SCOPED_TRACE(std::string(c.record) + (c.sheetAvailable ? "" : ", no share sheet"));
        // Must be set before Build, because the button reads its config only in Start.
        remoteConfig->values[Quintara::Constants::RemoteConfigKeys::EndGameRemoteConfig] = c.record;
        sheet->available = c.sheetAvailable;
        auto* share = Build();
        EXPECT_FALSE(share->gameObject()->activeSelf());
        // Skipped without a sheet, because there the reward is 25 and Start leaves the prize
        // container active; only the button's own object is hidden.
        if (c.sheetAvailable) EXPECT_FALSE(share->prizeInfoContainer->activeSelf()) << "no prize to show";
        EXPECT_TRUE(sheet->shown.empty());
        Engine::Destroy(root);
        root = nullptr;
        runtime.Step(Engine::Testing::kFrame);
    }
    sheet->available = true;
}

}  // namespace
