/*
 * Checks the speech bubble's pages: which voice line a text gets, when taps are accepted, and what
 * the back key does while pages change and the bubble closes. The fixture starts the Show routine
 * on a separate host object; the routine ends once the page is in place and its line is over. A
 * tap after that, or a back press even during the line, moves to the next page or closes the
 * bubble. Tests end voice lines by hand through voices, so a line lasts as long as they need.
 */
#include "tutorial/visuals/SpeechBubbleGraphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "tutorial/visuals/tests/VisualsTestSupport.h"

namespace {

using Quintara::Tutorial::SpeechBubbleGraphics;
using VisualsTesting::VisualsTest;
namespace L = OstrelLocalization::UI;

// What the caller runs the bubble's routine on.
class Host : public Engine::Behaviour {};

TEST(SpeechBubbleVoiceLine, TheShortLineIsForTextsOfFewerThanTwentySixCodePoints) {
    const std::string n25(25, 'n');
    const std::string n26(26, 'n');
    std::string enye25, enye26, emoji25;
    for (int i = 0; i < 25; ++i) enye25 += "\xC3\xB1";  // ñ, two bytes
    enye26 = enye25 + "\xC3\xB1";
    for (int i = 0; i < 25; ++i) emoji25 += "\xF0\x9F\x99\x82";  // four bytes each
    const struct {
        std::string text;
        int line;
        const char* what;
    } cases[] = {
        {"", 1, "no text"},
        {n25, 1, "25 characters"},
        {n26, 2, "26 characters"},
        {enye25, 1, "25 two-byte characters are 50 bytes but 25 characters"},
        {enye26, 2, "26 two-byte characters"},
        {emoji25, 1, "25 four-byte characters"},
        {std::string(25, '\xFF'), 1, "each stray byte counts once"},
        {"\xC2", 1, "a cut-off sequence"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeechBubbleGraphics::VoiceLineNumber(c.text), c.line) << c.what;
    EXPECT_EQ(SpeechBubbleGraphics::VoiceLineName(1), "loc_zuvo_1_line");
    EXPECT_EQ(SpeechBubbleGraphics::VoiceLineName(2), "loc_zuvo_2_line");
}

class SpeechBubbleTest : public VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        L::Localization::AddLocalizationStrings(R"({
          "en": {"BubbleTestShort": "Hi! I am Zuvo.", "BubbleTestLong": "Paint the cells the clues ask for.",
                 "BubbleTestThird": "Well done!"},
          "es": {"BubbleTestShort": "¡Hola! Soy Zuvo.", "BubbleTestLong": "Pinta las casillas que piden las pistas.",
                 "BubbleTestThird": "¡Muy bien!"}})");
        auto& layer = BareCanvas();
        bubble = &SpeechBubbleGraphics::Create(layer);
        host = Engine::GameObject::Create("Host", &layer)->AddComponent<Host>();
        Frame();
    }

    Engine::RoutineHandle Show(std::vector<std::string> keys, bool dismissZuvo = true) {
        // The handle covers the presentation of the first page, not the bubble's whole life.
        // closes counts runs of the close action, so closing twice would show as 2.
        return host->StartRoutine(bubble->Show(std::move(keys), dismissZuvo, [this] { ++closes; }));
    }
    std::string Label() { return bubble->localization->Text->text; }
    std::string Zuvo() { return bubble->zuvoAnimation->GetCurrentAnimatorStateInfo(0).name; }
    std::string Balloon() { return bubble->balloonAnimation->GetCurrentAnimatorStateInfo(0).name; }
    bool Active() { return bubble->gameObject()->activeSelf(); }
    void Tap() { TapAt({540, 960}); }

    SpeechBubbleGraphics* bubble = nullptr;
    Host* host = nullptr;
    int closes = 0;
};

// The voice lines the bubble asks for are sounds the shipped audio configuration plays.
TEST(SpeechBubbleVoiceLine, BothLinesAreConfiguredSounds) {
    std::ifstream file(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources" / "KVAudio" / "SoundConfig.json");
    // A missing or malformed file makes parse throw, so the test fails there rather than going on
    // with an empty set.
    const auto config = nlohmann::json::parse(file);
    std::set<std::string> sounds;
    for (const auto& entry : config.at("audioEntries")) sounds.insert(entry.at("soundName").get<std::string>());
    for (int line : {1, 2}) EXPECT_TRUE(sounds.count(SpeechBubbleGraphics::VoiceLineName(line))) << line;
}

TEST_F(SpeechBubbleTest, PagesShowOneAfterTheOtherWithTheirVoiceLinesAndTheLastTapCloses) {
    EXPECT_FALSE(Active());
    EXPECT_FALSE(bubble->TapsOn()) << "a new bubble takes no taps";
    const auto shown = Show({"BubbleTestShort", "BubbleTestLong"});
    EXPECT_TRUE(Active());
    EXPECT_EQ(BackKeyActions(), 1);
    Seconds(1.5);
    EXPECT_EQ(Label(), "Hi! I am Zuvo.");
    ASSERT_EQ(voices->played.size(), 1u);
    EXPECT_EQ(voices->played[0], std::make_pair(std::string("loc_zuvo_1_line"), false));
    EXPECT_EQ(Zuvo(), "ZuvoTalk");
    EXPECT_EQ(Balloon(), "BalloonShown");
    EXPECT_TRUE(shown.IsRunning()) << "the first page is presented once its line has ended";

    voices->EndLines();
    Frames(3);
    EXPECT_FALSE(shown.IsRunning());
    EXPECT_EQ(Zuvo(), "ZuvoIdle") << "the mascot stops talking with its line";
    EXPECT_TRUE(bubble->TapsOn());

    Tap();
    // The index moves with the tap, but the label changes after the balloon has left, so the two
    // disagree in between.
    EXPECT_EQ(bubble->CurrentIndex(), 1);
    EXPECT_EQ(Label(), "Hi! I am Zuvo.") << "the page stays in the balloon while it leaves";
    // The long page: its line plays, and taps stay off until it has ended.
    for (int i = 0; i < 90; ++i) {
        Frame();
        EXPECT_FALSE(bubble->TapsOn()) << "frame " << i;
    }
    EXPECT_EQ(Label(), "Paint the cells the clues ask for.");
    ASSERT_EQ(voices->played.size(), 2u);
    EXPECT_EQ(voices->played[1].first, "loc_zuvo_2_line");
    voices->EndLines();
    Frames(3);
    EXPECT_TRUE(bubble->TapsOn());

    Tap();
    EXPECT_TRUE(bubble->IsClosing() || closes == 0);
    Seconds(1.5);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Active()) << "the mascot left and the bubble is hidden";
    // The close must give back its back key action, its lock and its close action, or a later
    // press would reach a hidden bubble or be swallowed.
    EXPECT_EQ(BackKeyActions(), 0);
    EXPECT_EQ(backKeyLocker->Locks(), 0);
    EXPECT_FALSE(bubble->HasCloseAction());
}

TEST_F(SpeechBubbleTest, TheBackKeyMovesOnDuringALineAndASupersededPageLeavesLabelLineAndTapsAlone) {
    Show({"BubbleTestShort", "BubbleTestLong", "BubbleTestThird"});
    Seconds(1.5);
    ASSERT_EQ(voices->played.size(), 1u);
    ASSERT_TRUE(voices->handles[0]->IsPlaying());
    // Two presses in a row: the second page is passed before it had shown.
    PressBack();
    EXPECT_FALSE(voices->handles[0]->IsPlaying()) << "the next page stops the line first";
    PressBack();
    EXPECT_EQ(bubble->CurrentIndex(), 2);
    // The passed page must not turn taps on while the third page's line is still playing.
    for (int i = 0; i < 90; ++i) {
        Frame();
        EXPECT_FALSE(bubble->TapsOn()) << "frame " << i;
    }
    EXPECT_EQ(Label(), "Well done!");
    ASSERT_EQ(voices->played.size(), 2u) << "only the pages shown play their lines";
    EXPECT_EQ(voices->played[1].first, "loc_zuvo_1_line");
    voices->EndLines();
    Frames(3);
    EXPECT_TRUE(bubble->TapsOn());
    EXPECT_EQ(closes, 0);
}

TEST_F(SpeechBubbleTest, OnePageClosesOnTheBackKeyOnceAndTheBackKeyIsLockedWhileItCloses) {
    int below = 0;
    // Registered before Show, so the bubble's own action lies above it and takes the press first.
    const auto handle = KVKit::KVBackKeyManager::RegisterRecurringBackKeyEvent([&] { ++below; });
    Show({"BubbleTestShort"});
    Seconds(1.0);
    PressBack();
    EXPECT_TRUE(bubble->IsClosing());
    // The lock swallows presses during the close animation, so the next one neither closes twice
    // nor falls through to the action below.
    EXPECT_EQ(backKeyLocker->Locks(), 1);
    PressBack();  // during the close animation
    Seconds(1.5);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(below, 0) << "the back key did nothing while the bubble closed";
    EXPECT_EQ(backKeyLocker->Locks(), 0);
    PressBack();
    EXPECT_EQ(below, 1) << "the bubble's own action is gone, the one below runs";
    EXPECT_EQ(closes, 1);
    // The action holds a reference to the local variable below, so it must be removed before the
    // test returns.
    KVKit::KVBackKeyManager::DeRegisterBackKeyEvent(handle);
}

TEST_F(SpeechBubbleTest, AKeptMascotStaysOnScreenAfterTheCloseAndTheBubbleCanShowAgain) {
    Show({"BubbleTestShort"}, false);
    Seconds(1.5);
    ASSERT_EQ(Zuvo(), "ZuvoTalk");
    PressBack();  // closes during the line
    Seconds(1.5);
    EXPECT_EQ(closes, 1);
    // With dismissZuvo false the object stays active for the mascot, so the close has to be read
    // from the balloon, the taps and the back key actions.
    EXPECT_TRUE(Active());
    EXPECT_EQ(Zuvo(), "ZuvoIdle") << "the mascot stays, no longer talking";
    EXPECT_EQ(Balloon(), "BalloonHidden") << "the balloon left";
    EXPECT_FALSE(bubble->TapsOn());
    EXPECT_EQ(BackKeyActions(), 0);

    Show({"BubbleTestLong"}, true);
    EXPECT_FALSE(bubble->IsClosing());
    Seconds(1.5);
    EXPECT_EQ(Label(), "Paint the cells the clues ask for.");
    EXPECT_EQ(Balloon(), "BalloonShown");
    EXPECT_EQ(BackKeyActions(), 1);
}

TEST_F(SpeechBubbleTest, TeardownWhileAPageShowsLeavesItVisibleRemovesItsBackKeyActionAndNeverCloses) {
    Show({"BubbleTestShort", "BubbleTestLong"});
    Seconds(1.5);
    bubble->Teardown();
    EXPECT_EQ(BackKeyActions(), 0);
    PressBack();
    // Ends the line the page was waiting for, to show that this neither turns the page nor closes
    // the bubble after Teardown.
    voices->EndLines();
    Seconds(2.0);
    EXPECT_EQ(bubble->CurrentIndex(), 0) << "the back key no longer reaches the bubble";
    EXPECT_TRUE(Active());
    EXPECT_EQ(Balloon(), "BalloonShown");
    EXPECT_EQ(closes, 0);
    bubble->Teardown();  // again: nothing more to remove
    EXPECT_EQ(BackKeyActions(), 0);
}

TEST_F(SpeechBubbleTest, WithoutAnAudioServiceTapsComeBackRightAfterTheAnimations) {
    // Replaces the registered service with none before Show starts. There is then no line to wait
    // for, so the routine ends with the animations.
    Quintara::ServiceLocator::GameServices::RegisterService<Quintara::Audio::IAudioGameService>(nullptr);
    const auto shown = Show({"BubbleTestShort", "BubbleTestLong"});
    Seconds(1.5);
    EXPECT_FALSE(shown.IsRunning());
    EXPECT_TRUE(bubble->TapsOn());
    Tap();
    EXPECT_FALSE(bubble->TapsOn());
    Seconds(1.5);
    EXPECT_TRUE(bubble->TapsOn());
    EXPECT_EQ(Label(), "Paint the cells the clues ask for.");
    EXPECT_TRUE(voices->played.empty());
}

TEST_F(SpeechBubbleTest, ABubbleGoneInTheMiddleOfItsCloseGivesTheBackKeyBack) {
    Show({"BubbleTestShort"});
    Seconds(1.0);
    PressBack();
    ASSERT_EQ(backKeyLocker->Locks(), 1);
    Engine::Destroy(bubble->gameObject());
    Frames(2);
    // A lock left behind would keep the back key dead after the bubble is gone. The close
    // animation was cut short, so the close action has not run.
    EXPECT_EQ(backKeyLocker->Locks(), 0);
    EXPECT_EQ(BackKeyActions(), 0);
    EXPECT_EQ(closes, 0);
}

}  // namespace
