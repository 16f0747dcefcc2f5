/*
 * Drives the tutorial popups through real scenes and checks which page, dots and buttons show, and
 * what is left behind after closing. The fixture registers scene builders that read the shared
 * `layout`, so a test sets `layout` first and opens the popup afterwards. A typical case opens a
 * popup, invokes `onClick` on its buttons, compares the visible state with a table, then closes
 * and waits until the scene is unloaded, so that the next case starts from a new one. Tests of the
 * powerup popups add a database for the seen marks, and the last test records analytics to check
 * the order of an event and an opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/IExpertCampaignProgression.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/dao/GameTables.h"
#include "persistence/dao/PowerupDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "persistence/sql/SQLDatabase.h"
#include "screens/tutorial/PageSelection.h"
#include "screens/tutorial/PagedPopupScenes.h"
#include "screens/tutorial/PagedTutorialAccessButtonAction.h"
#include "screens/tutorial/PowerupInfoGraphics.h"
#include "screens/tutorial/TutorialPageGraphics.h"
#include "screens/tutorial/TutorialPageSceneArguments.h"
#include "screens/tutorial/UIEventTutorialPopup.h"
#include "screens/tutorial/UISurpriseLevelTutorialPopup.h"
#include "screens/tutorial/UITutorialEventButton.h"
#include "screens/popups/PopupScenes.h"
#include "screens/tests/PopupTestFixture.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace {

using namespace Quintara::Tutorial;
using Quintara::Constants::AssetBundleNames;
using Quintara::Constants::SceneNames;
using Quintara::ServiceLocator::GameServices;

// Steps are checked as plain arithmetic, without a scene: the expected result lies in 0..count-1,
// and is 0 when there are no pages.
TEST(PageSelection, StepsWrapBothWaysAndStayAtZeroWithoutPages) {
    struct Case {
        int index, step, count, expected;
    };
    // Stepping -1 from 0 of 3 must give 2, whereas a bare C++ remainder of -1 by 3 is -1, so
    // wrapping backwards needs its own case. The two cases with a count of 0 matter because a
    // remainder by zero is undefined; they must give 0 whichever way the step goes.
    for (const Case c : {Case{0, 1, 3, 1}, Case{2, 1, 3, 0}, Case{0, -1, 3, 2}, Case{1, -1, 3, 0}, Case{0, 0, 3, 0},
                         Case{0, 1, 1, 0}, Case{0, -1, 1, 0}, Case{0, 1, 0, 0}, Case{0, -1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.index << " by " << c.step << " of " << c.count);
        EXPECT_EQ(StepPage(c.index, c.step, c.count), c.expected);
    }
}

// A paged popup scene of its own for each test: some pages, the dots, arrows, tap area and leave button.
struct PagedLayout {
    int pages = 3;
    // Copied into the popup's `isLoopable` when the scene is built, so changing it later does not
    // affect a popup that is already open.
    bool loopable = true;
    int surpriseContents = 3;
    int powerupDots = 2;
};
// Shared by the tests and the scene builders, which read it without a capture. It outlives each
// test, hence the reset in `SetUp`.
PagedLayout layout;

// A sprite of its own, so the dots' two looks can be told apart without the game's art.
std::shared_ptr<Engine::Sprite> TestSprite() {
    return Engine::Sprite::Create(std::make_shared<Engine::Texture>(4, 4), {0, 0, 4, 4});
}

// Makes a child of `parent` with an image and a button on it. Only the button is returned; callers
// reach the object itself through `gameObject()`, as the surprise test does to see whether a
// button is shown.
Engine::Button* NewButton(Engine::GameObject& parent, const std::string& name) {
    auto* object = Engine::GameObject::Create(name, &parent);
    object->AddComponent<Engine::Image>();
    return object->AddComponent<Engine::Button>();
}

// Builds small stand-alone scenes for three popup types and offers helpers that turn page and dot
// states into one number, so that tests can compare them with tables.
class PagedPopupsTest : public PopupTesting::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Puts the default of three looping pages back, since an earlier test may have left other
        // values in the global.
        layout = {};
        // The builder runs when the scene is loaded, not here, so it sees the `layout` values the
        // test has set by then.
        Engine::SceneManager::RegisterScene("popup-paged-test", "PopupPagedTest", [](Engine::Scene&) {
            auto* root = Engine::GameObject::Create("PopupPagedTest");
            auto* popup = root->AddComponent<TutorialPageGraphics>();
            auto& panel =
                Quintara::Popups::PopupScenes::BuildFrame(*root, *popup, "popup-paged-test", "PopupPagedTest");
            popup->isLoopable = layout.loopable;
            popup->backgroundTouchButton = NewButton(panel, "TapArea");
            for (int i = 0; i < layout.pages; ++i)
                popup->pages.emplace_back(Engine::GameObject::Create("Page" + std::to_string(i + 1), &panel));
            // The template hangs under the panel and not under "Dots", so it does not count among
            // the container's children, and it is inactive so that it is not seen itself.
            auto* dot = Engine::GameObject::Create("Dot", &panel)->AddComponent<Engine::Image>();
            dot->gameObject()->SetActive(false);
            popup->dotTemplate = dot;
            auto* dots = Engine::GameObject::Create("Dots", &panel);
            Engine::GameObject::Create("Leftover", dots);  // from the scene's authoring: replaced
            popup->dotsContainer = dots;
            // Two calls make two separate sprites. `Filled` compares sprite pointers, so sharing
            // one sprite would make an empty dot look filled.
            popup->dotEmpty = TestSprite();
            popup->dotFill = TestSprite();
            popup->buttonLeft = NewButton(panel, "Left");
            popup->buttonRight = NewButton(panel, "Right");
            popup->buttonLeave = NewButton(panel, "Leave");
        });
        Engine::SceneManager::RegisterScene(
            AssetBundleNames::PopupTutorialSurpriseLevel, SceneNames::PopupTutorialSurpriseLevel, [](Engine::Scene&) {
                auto* root = Engine::GameObject::Create("Surprise");
                auto* popup = root->AddComponent<UISurpriseLevelTutorialPopup>();
                auto& panel = Quintara::Popups::PopupScenes::BuildFrame(*root, *popup,
                                                                        AssetBundleNames::PopupTutorialSurpriseLevel,
                                                                        SceneNames::PopupTutorialSurpriseLevel);
                // With `surpriseContents` at 0 the list stays empty, which is how the surprise
                // test gets a popup with nothing to page through.
                for (int i = 0; i < layout.surpriseContents; ++i)
                    popup->contents.emplace_back(Engine::GameObject::Create("Content" + std::to_string(i), &panel));
                popup->nextButton = NewButton(panel, "Next");
                popup->prevButton = NewButton(panel, "Prev");
                popup->closeButton = NewButton(panel, "Close");
            });
        Engine::SceneManager::RegisterScene(
            AssetBundleNames::PopupTutorialEvent, SceneNames::PopupTutorialEvent, [](Engine::Scene&) {
                auto* root = Engine::GameObject::Create("Event");
                auto* popup = root->AddComponent<UIEventTutorialPopup>();
                Quintara::Popups::PopupScenes::BuildFrame(*root, *popup, AssetBundleNames::PopupTutorialEvent,
                                                          SceneNames::PopupTutorialEvent);
            });
        PagedPopupScenes::RegisterScenes();
    }

    // Opens the paged popup and waits until it is open. It uses EXPECT because GoogleTest's ASSERT
    // macros need a function returning void, so callers assert the returned pointer themselves. A
    // null popup is not passed on to `RunUntilOpen`.
    TutorialPageGraphics* OpenPaged(std::shared_ptr<TutorialPageSceneArguments> args = nullptr) {
        auto* popup = Open<TutorialPageGraphics>("popup-paged-test", "PopupPagedTest", std::move(args));
        EXPECT_TRUE(popup && RunUntilOpen(popup));
        return popup;
    }
    // Gives the index of the one active page, -1 when none is active and -2 when several are. With
    // pages 0 and 2 both active the count is 2 and the result -2, so a page that was not hidden
    // cannot pass for a correct one.
    static int Shown(const std::vector<Engine::Ref<Engine::GameObject>>& pages) {
        int shown = -1, count = 0;
        // Both the index and the count change only for an active page, as the comma keeps them in
        // one statement under the `if`. Empty references are skipped.
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i] && pages[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count > 1 ? -2 : shown;
    }
    // Finds the filled dot by comparing sprite pointers and returns -1 when there is none. The
    // loop does not stop at a match, so the highest matching index wins.
    static int Filled(const TutorialPageGraphics& popup) {
        int filled = -1;
        for (size_t i = 0; i < popup.dotInstances.size(); ++i)
            if (popup.dotInstances[i] && popup.dotInstances[i]->sprite == popup.dotFill) filled = static_cast<int>(i);
        return filled;
    }
    // Closes the popup, runs frames until its scene is gone, then checks that the locks are
    // released. Cases that reuse a scene name depend on this wait, as the next opening must not
    // find the old popup.
    void CloseAndWait(Quintara::Popups::PopupBaseGraphics* popup, const std::string& scene) {
        popup->ClosePopup();
        EXPECT_TRUE(runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 90));
        EXPECT_TRUE(Unlocked());
    }
};

// Every case starts on page 0, and after each click the shown page and the filled dot must agree.
TEST_F(PagedPopupsTest, APagedTutorialShowsOnePageAndItsDotAndPagesByArrowsAndTaps) {
    struct Case {
        const char* name;
        bool loopable;
        std::string clicks;      // R right, L left, T tap area
        std::vector<int> pages;  // the page shown after each click
    };
    // For "RRRL" while looping, three steps right from page 0 give 1, 2 and 0, and the step left
    // wraps to 2. Without looping "RRRT" gives 1, 2, 2, 2, because both the arrow and the tap area
    // stop at the last page.
    const std::vector<Case> cases = {
        {"looping: next from the last page shows the first", true, "RRRL", {1, 2, 0, 2}},
        {"looping: the tap area pages on too", true, "TTT", {1, 2, 0}},
        {"not looping: the ends hold", false, "RRRT", {1, 2, 2, 2}},
        {"not looping: left on the first page does nothing", false, "LRL", {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout.loopable = c.loopable;
        auto* popup = OpenPaged();
        ASSERT_TRUE(popup);
        // Asserted rather than expected, since the tables below are written for the default three
        // pages.
        ASSERT_EQ(popup->dotInstances.size(), 3u);
        // The children are counted a frame later, which gives the removal of the leftover child
        // time to take effect.
        Frames(1);
        auto* dots = popup->dotsContainer.Get();
        EXPECT_EQ(dots->childCount(), 3) << "the leftover child is gone, one dot a page";
        EXPECT_EQ(Shown(popup->pages), 0);
        EXPECT_EQ(Filled(*popup), 0);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            // Bound by reference to the popup's own button field; any letter other than R or L
            // means the tap area.
            auto& button = c.clicks[i] == 'R'   ? popup->buttonRight
                           : c.clicks[i] == 'L' ? popup->buttonLeft
                                                : popup->backgroundTouchButton;
            // A click on a dull button does nothing, as the event system would not deliver it.
            if (button->IsInteractable()) button->onClick.Invoke();
            EXPECT_EQ(Shown(popup->pages), c.pages[i]) << "after click " << i;
            EXPECT_EQ(Filled(*popup), c.pages[i]);
            // On page 0 only the left arrow is off, on page 1 all three are on, and on page 2 the
            // right arrow and the tap area are off, because both of them page forwards.
            if (!c.loopable) {
                EXPECT_EQ(popup->buttonLeft->interactable, c.pages[i] != 0);
                EXPECT_EQ(popup->buttonRight->interactable, c.pages[i] != 2);
                EXPECT_EQ(popup->backgroundTouchButton->interactable, c.pages[i] != 2);
            }
        }
        CloseAndWait(popup, "PopupPagedTest");
    }
}

// Covers both ways out, the leave button and the back key, and an opening without arguments, where
// there is no callback to run.
TEST_F(PagedPopupsTest, LeavingRunsTheOpenersOnCloseOnceAfterTheCloseAndWithoutArgumentsNothing) {
    struct Case {
        const char* name;
        bool backKey;
        bool withArguments;
        int expected;
    };
    for (const Case c : {Case{"the leave button", false, true, 1}, Case{"the back key", true, true, 1},
                         Case{"no arguments", false, false, 0}}) {
        SCOPED_TRACE(c.name);
        int closed = 0;
        // Written inside the callback, so it keeps the lock state at the moment the opener was
        // told, not the one at the end of the test.
        bool unloadedWhenTold = false;
        std::shared_ptr<TutorialPageSceneArguments> args;
        if (c.withArguments) {
            args = std::make_shared<TutorialPageSceneArguments>();
            // The callback refers to locals of this loop turn, so the turn has to wait for the
            // scene to unload before it ends.
            args->OnClose = [&] {
                ++closed;
                unloadedWhenTold = Unlocked();
            };
        }
        auto* popup = OpenPaged(args);
        ASSERT_TRUE(popup);
        // Paging first shows that a click inside the popup does not count as leaving: the callback
        // count must still be 0.
        popup->buttonRight->onClick.Invoke();
        EXPECT_EQ(closed, 0);
        if (c.backKey)
            PressBack();
        else
            popup->buttonLeave->onClick.Invoke();
        EXPECT_TRUE(runtime.RunUntil([] { return !Engine::SceneManager::IsSceneLoaded("PopupPagedTest"); }, 90));
        // A few more frames are run after the unload, so that a second call of `OnClose` would
        // still be counted.
        Frames(5);
        EXPECT_EQ(closed, c.expected);
        // Without arguments nothing writes the flag and it stays false, so it is checked only
        // where a call is expected.
        if (c.expected) {
            EXPECT_TRUE(unloadedWhenTold) << "the locks were given back before";
        }
        EXPECT_TRUE(Unlocked());
        EXPECT_EQ(BackKeyActions(), 0);
    }
}

// With no pages there is nothing to select, so clicks must leave the index at 0, the same result
// the `StepPage` table expects for a count of 0.
TEST_F(PagedPopupsTest, APagedTutorialWithoutPagesOpensPagesNowhereAndCloses) {
    layout.pages = 0;
    auto* popup = OpenPaged();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->dotInstances.empty());
    // The clicks are invoked without asking `IsInteractable`, so the handlers themselves have to
    // cope with an empty page list.
    popup->buttonRight->onClick.Invoke();
    popup->buttonLeft->onClick.Invoke();
    popup->backgroundTouchButton->onClick.Invoke();
    EXPECT_EQ(popup->selectedPageIndex, 0);
    Frames(1);
    // Zero children means that the leftover was removed even though no dot took its place.
    EXPECT_EQ(popup->dotsContainer->childCount(), 0);
    CloseAndWait(popup, "PopupPagedTest");
}

// Reads the page and the visible buttons as one short string after opening and after each step.
TEST_F(PagedPopupsTest, TheSurpriseExplanationShowsOnlyTheButtonsThatMakeSense) {
    struct Case {
        int contents;
        std::string steps;               // N next, P prev
        std::vector<std::string> shown;  // after opening, then after each step: page, then which of p n c show
    };
    // With three contents, previous shows from the second page on, next shows until the last, and
    // close shows only on the last. The third N leaves page 2 for page 0, so stepping wraps
    // although next is hidden there. With no contents the page reads -1 and only close shows.
    const std::vector<Case> cases = {
        {1, "NP", {"0 --c", "0 --c", "0 --c"}},
        {3, "NNNPP", {"0 -n-", "1 pn-", "2 p-c", "0 -n-", "2 p-c", "1 pn-"}},
        {0, "NP", {"-1 --c", "-1 --c", "-1 --c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        layout.surpriseContents = c.contents;
        // The static `Open` hands nothing back here, so the popup is looked up until it appears.
        // The search assigns `popup` inside the condition, which leaves it set once the wait
        // succeeds.
        UISurpriseLevelTutorialPopup::Open();
        UISurpriseLevelTutorialPopup* popup = nullptr;
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                return (popup = Find<UISurpriseLevelTutorialPopup>(SceneNames::PopupTutorialSurpriseLevel)) != nullptr;
            },
            5));
        ASSERT_TRUE(RunUntilOpen(popup));
        auto state = [&] {
            std::string s = std::to_string(Shown(popup->contents)) + " ";
            s += popup->prevButton->gameObject()->activeSelf() ? 'p' : '-';
            s += popup->nextButton->gameObject()->activeSelf() ? 'n' : '-';
            s += popup->closeButton->gameObject()->activeSelf() ? 'c' : '-';
            return s;
        };
        EXPECT_EQ(state(), c.shown[0]);
        // Steps invoke `onClick` directly, hidden button or not, which is what lets the table step
        // past either end.
        for (size_t i = 0; i < c.steps.size(); ++i) {
            (c.steps[i] == 'N' ? popup->nextButton : popup->prevButton)->onClick.Invoke();
            EXPECT_EQ(state(), c.shown[i + 1]) << "after step " << i;
        }
        // The three-content case ends on page 1 where close is hidden; its handler must close the
        // popup all the same.
        popup->closeButton->onClick.Invoke();
        EXPECT_TRUE(runtime.RunUntil(
            [] { return !Engine::SceneManager::IsSceneLoaded(SceneNames::PopupTutorialSurpriseLevel); }, 90));
        EXPECT_TRUE(Unlocked());
    }
}

// The game database of the powerups' seen marks, in this test's folder.
class PowerupInfoTest : public PagedPopupsTest {
protected:
    void SetUp() override {
        PagedPopupsTest::SetUp();
        database = std::make_shared<Quintara::Persistence::SQLDatabase>(
            "GamePersistence", (temp.Path() / "GamePersistence.db").string(), Quintara::Persistence::GameTables::All());
        // The lambda holds its own shared reference, so the database lives at least as long as the
        // locator is installed.
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator([db = database] { return db; });
    }
    // Undoes `SetUp` backwards: the locator goes first, so that no lookup can reach the database
    // once it is disposed of, and the base fixture comes last.
    void TearDown() override {
        Quintara::Persistence::DatabaseUtils::SetDatabaseLocator(nullptr);
        database->Dispose();
        PagedPopupsTest::TearDown();
    }
    std::shared_ptr<Quintara::Persistence::SQLDatabase> database;
};

// Checks the stored mark before opening, right after the call and after closing, and pages once in
// each direction.
TEST_F(PowerupInfoTest, OpeningAPowerupsExplanationMarksItSeenAndItsPagesWrapBothWays) {
    using Quintara::Nonogram::PowerupType;
    using Quintara::Persistence::PowerupDao;
    struct Case {
        PowerupType type;
        const std::string& scene;
    };
    for (const Case c : {Case{PowerupType::ScatterReveal, SceneNames::PopupPowerupScatterReveal},
                         Case{PowerupType::RandomLine, SceneNames::PopupPowerupRandomLine},
                         Case{PowerupType::ChooseLine, SceneNames::PopupPowerupChooseLine},
                         Case{PowerupType::ErrorScan, SceneNames::PopupPowerupErrorScan}}) {
        SCOPED_TRACE(c.scene);
        // The database is new for this test, so no mark is set at first. From the second turn on
        // this also shows that marking one powerup leaves the others alone: opening
        // `ScatterReveal` must not mark `RandomLine`.
        EXPECT_FALSE(PowerupDao::WasPowerupTutorialSeen(c.type));
        PowerupInfoGraphics::OpenPopup(c.type);
        EXPECT_TRUE(PowerupDao::WasPowerupTutorialSeen(c.type)) << "written before the popup is there";
        PowerupInfoGraphics* popup = nullptr;
        ASSERT_TRUE(runtime.RunUntil([&] { return (popup = Find<PowerupInfoGraphics>(c.scene)) != nullptr; }, 5));
        ASSERT_EQ(popup->pages.size(), 2u);
        ASSERT_EQ(popup->dots.size(), 2u);
        // The sprites are swapped in after opening, so the dots carry them only once a step has
        // redrawn them. That is why `filled` is first called after `Previous`.
        popup->dotEmpty = TestSprite();
        popup->dotFill = TestSprite();
        std::vector<int> seen;
        auto filled = [&] {
            for (size_t i = 0; i < popup->dots.size(); ++i)
                if (popup->dots[i]->sprite == popup->dotFill) return static_cast<int>(i);
            return -1;
        };
        seen.push_back(Shown(popup->pages));
        // With two pages, going back from page 0 wraps to 1, and going forward from 1 wraps to 0,
        // so two steps cover both ends.
        popup->Previous();
        seen.push_back(Shown(popup->pages));
        EXPECT_EQ(filled(), 1);
        popup->Next();
        seen.push_back(Shown(popup->pages));
        EXPECT_EQ(filled(), 0);
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
        // Closed at once: the mark stays.
        CloseAndWait(popup, c.scene);
        EXPECT_TRUE(PowerupDao::WasPowerupTutorialSeen(c.type));
    }
    // Read again after all four openings, to show that later ones did not clear an earlier mark.
    for (auto other : {PowerupType::ScatterReveal, PowerupType::ErrorScan})
        EXPECT_TRUE(PowerupDao::WasPowerupTutorialSeen(other));
}

// Leaves page 1 without a dot of its own, so drawing the dots must not index past the end of the
// list.
TEST_F(PowerupInfoTest, APowerupPopupWithFewerDotsThanPagesStillPagesAndCloses) {
    auto* popup = Open<PowerupInfoGraphics>(AssetBundleNames::PopupPowerupErrorScan, SceneNames::PopupPowerupErrorScan);
    ASSERT_TRUE(popup);
    popup->dots.resize(1);
    popup->dotEmpty = TestSprite();
    popup->dotFill = TestSprite();
    // On page 1 the only dot belongs to another page and must be empty; the next step wraps to
    // page 0 and fills it. Both steps happen before the popup is waited for.
    popup->Next();
    EXPECT_EQ(popup->pageIndex, 1);
    EXPECT_EQ(popup->dots[0]->sprite, popup->dotEmpty);
    popup->Next();
    EXPECT_EQ(popup->pageIndex, 0);
    EXPECT_EQ(popup->dots[0]->sprite, popup->dotFill);
    ASSERT_TRUE(RunUntilOpen(popup));
    CloseAndWait(popup, SceneNames::PopupPowerupErrorScan);
}

// The listener must follow the enabled state exactly, with one while enabled and none while
// disabled.
TEST_F(PagedPopupsTest, TheEventButtonOpensTheEventHowToWhileEnabledWithOneListener) {
    auto* canvas = Engine::GameObject::Create("Screen");
    auto* button = NewButton(*canvas, "EventHelp");
    auto* eventButton = canvas->AddComponent<UITutorialEventButton>();
    eventButton->tutorialButton = button;
    // Disabled before the first frame, so the component starts up in that state and must not have
    // added a listener.
    eventButton->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    // Repeated because a listener that was not removed would show up as a count of 2 on the second
    // turn.
    for (int i = 0; i < 3; ++i) {
        eventButton->SetEnabled(true);
        EXPECT_EQ(button->onClick.ListenerCount(), 1u);
        eventButton->SetEnabled(false);
        EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    }
    button->onClick.Invoke();
    // Gives a wrongly started popup a few frames to load before its absence is checked.
    Frames(3);
    EXPECT_FALSE(Engine::SceneManager::IsSceneLoaded(SceneNames::PopupTutorialEvent)) << "disabled: no popup";
    eventButton->SetEnabled(true);
    button->onClick.Invoke();
    auto* popup = Open<UIEventTutorialPopup>(AssetBundleNames::PopupTutorialEvent, SceneNames::PopupTutorialEvent);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(RunUntilOpen(popup));
    CloseAndWait(popup, SceneNames::PopupTutorialEvent);
}

// A classic campaign that notes when it is asked for its paged tutorial, and what analytics had then.
class TutorialCampaign : public Quintara::Campaign::Testing::ClassicCampaignStub {
public:
    TutorialCampaign() { nextUnlocked = previousUnlocked = false; }
    // Stores how many analytics records existed at this moment, or 0 without a recorder, which
    // later tells whether the event came before the opening.
    void OpenCampaignPagedTutorial() override { opened.push_back(recorder ? recorder->Records().size() : 0); }
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> recorder;
    std::vector<size_t> opened;  // the number of analytics records at each opening
};

// Presses the button without a campaign, with a classic one, and as an expert button; the event
// count must rise each time, the openings only once.
TEST_F(PagedPopupsTest, AHowToPlayButtonSendsItsEventThenOpensItsCampaignsTutorialWhenThatCampaignRuns) {
    using Quintara::Campaign::CampaignType;
    auto recorder = std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
    Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
    auto classic = std::make_shared<TutorialCampaign>();
    classic->recorder = recorder;
    auto* action =
        Engine::GameObject::Create("HowToPlay")->AddComponent<PagedTutorial::PagedTutorialAccessButtonAction>();
    // Adds the comparison as 0 or 1, so records with other names do not count.
    auto howToPlayEvents = [&] {
        int n = 0;
        for (const auto& record : recorder->Records()) n += record.name == "how_to_play_button_clicked";
        return n;
    };

    action->OpenPagedTutorial();  // no campaign registered: only the event
    EXPECT_EQ(howToPlayEvents(), 1);
    GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(classic);
    action->OpenPagedTutorial();
    EXPECT_EQ(howToPlayEvents(), 2);
    ASSERT_EQ(classic->opened.size(), 1u);
    // Equal numbers mean that nothing was recorded after the opening. With two records in total
    // the stored number must be 2; an event sent afterwards would have left it at 1.
    EXPECT_EQ(classic->opened[0], recorder->Records().size()) << "the event was sent before the tutorial opened";
    action->CampaignType = CampaignType::Expert;  // not running in this edition
    action->OpenPagedTutorial();
    EXPECT_EQ(howToPlayEvents(), 3);
    EXPECT_EQ(classic->opened.size(), 1u) << "an expert button never opens the classic tutorial";
    // The analytics instance is shared, so the recorder is taken out again to keep this test's
    // records apart from later tests.
    Quintara::Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
}

}  // namespace
