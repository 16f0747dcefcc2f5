// The menu bar on the manual clock: scenes loaded through the engine, campaigns that open their
// scenes, taps injected where the buttons are drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaigns/special/ISpecialCampaignProgression.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "screens/menubar/MainMenuBar.h"
#include "screens/menubar/UIMainMenu.h"
#include "screens/menubar/UISpecialMenuButton.h"
#include "screens/testsupport/RecordingMapCampaign.h"
#include "startup/services/GameServices.h"

namespace {

using Quintara::Campaign::CampaignType;
using Quintara::Campaign::ISpecialCampaignProgression;
using Quintara::Campaign::SpecialCampaignPackageOffer;
using Quintara::MenuBar::MainMenuBar;
using Quintara::MenuBar::UIMainMenu;
using Quintara::MenuBar::UIMainMenuButton;
using Quintara::MenuBar::UISpecialMenuButton;
using Quintara::ServiceLocator::GameServices;
using Names = std::vector<std::string>;

// A campaign that opens its map as the game's do: the single scene of its name.
template <class Base>
class OpeningCampaign : public Base {
public:
    explicit OpeningCampaign(std::string sceneName) : scene(std::move(sceneName)) {}
    void GoToCampaignScene(std::shared_ptr<Quintara::SceneManagement::SceneArguments> args) override {
        Base::GoToCampaignScene(args);
        Engine::SceneManager::LoadSceneAsync("maps", scene);
    }
    std::string scene;
};

class SpecialStub : public OpeningCampaign<ScreensTesting::RecordingMap<ISpecialCampaignProgression>> {
public:
    SpecialStub() : OpeningCampaign("MapSpecial") {}
    int RequiredStars() const override { return requiredStars; }
    bool IsAvailable() const override {
        ++statusReads;
        return available;
    }
    std::vector<std::shared_ptr<SpecialCampaignPackageOffer>> GetPackageOffers() const override {
        std::vector<std::shared_ptr<SpecialCampaignPackageOffer>> list;
        Quintara::Campaign::PackageOfferConfig offerConfig;
        offerConfig.OfferStart = "2026-12-01";
        for (int i = 0; i < offers; ++i)
            list.push_back(std::make_shared<SpecialCampaignPackageOffer>(nullptr, offerConfig));
        return list;
    }
    void Buy(std::shared_ptr<SpecialCampaignPackageOffer>, BuyCallback) override {}
    std::optional<Quintara::Campaign::PackageRewardConfig> GetPackageRewardConfig(const std::string&) const override {
        return std::nullopt;
    }
    std::vector<PackagePtr> GetBoughtPackages() const override { return {}; }

    int requiredStars = 15;
    bool available = true;
    int offers = 0;
    mutable int statusReads = 0;
};

using ClassicStub = OpeningCampaign<ScreensTesting::RecordingClassic>;

struct MenuBarFixture : ::testing::Test {
    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    std::shared_ptr<ClassicStub> classic = std::make_shared<ClassicStub>("MapClassic");
    std::shared_ptr<SpecialStub> special = std::make_shared<SpecialStub>();
    UIMainMenu* menu = nullptr;

    MenuBarFixture() {
        ui.Attach(runtime);
        for (const char* name : {"MapClassic", "MapSpecial", "MapExpert", "LevelSelect", "Popup"})
            Engine::SceneManager::RegisterScene("maps", name, [name](Engine::Scene& scene) { scene.CreateRoot(name); });
    }
    void Register() {
        GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(classic);
        GameServices::RegisterService<ISpecialCampaignProgression>(special);
    }
    // The bar made under the first screen, as the game makes it under its boot screen.
    void StartBar() {
        Load("Boot");
        menu = &MainMenuBar::Instantiate();
        Frames(2);
    }
    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }
    void Load(const std::string& name, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single) {
        if (!Engine::SceneManager::HasScene("maps", name))
            Engine::SceneManager::RegisterScene("maps", name, [name](Engine::Scene& scene) { scene.CreateRoot(name); });
        Engine::SceneManager::LoadSceneAsync("maps", name, mode);
        Frames(3);
    }
    UIMainMenuButton& Button(const char* name) {
        auto* object = menu->buttonsGroup->FindChild("Buttons")->FindChild(name);
        return *object->GetComponent<UIMainMenuButton>();
    }
    // A tap where the button is drawn.
    void Tap(UIMainMenuButton& button) {
        Frames(1);  // laid out
        auto& object = *button.gameObject();
        const auto rect = Engine::RectLayout::CanvasRectOf(object);
        const auto* canvas = Engine::Canvas::Of(object);
        ASSERT_TRUE(rect && canvas);
        const Engine::Vector2 middle{rect->x + rect->width / 2, rect->y + rect->height / 2};
        ui.Input().InjectPointerMove(*canvas, middle, Engine::InputSystem::kMousePointerId);
        ui.Input().InjectPointerDown(*canvas, middle, Engine::InputSystem::kMousePointerId);
        ui.Input().InjectPointerUp(*canvas, middle, Engine::InputSystem::kMousePointerId);
        Frames(3);
    }
    std::string Active() const { return Engine::SceneManager::GetActiveScene()->name(); }
    bool Shown() const { return menu->buttonsGroup->activeInHierarchy(); }
    Names Selected() {
        Names names;
        for (const auto& ref : menu->menuButtons)
            if (ref->IsSelected()) names.push_back(ref->gameObject()->name);
        return names;
    }
    Names Visible() {
        Names names;
        for (const auto& ref : menu->menuButtons)
            if (ref->gameObject()->activeSelf()) names.push_back(ref->gameObject()->name);
        return names;
    }
};

}  // namespace

// The bar through a player's road: hidden under screens off its list, the mark moving with the
// scene a tap opens, popups refreshing the buttons without moving the mark, the expert button in
// the classic one's place on the expert map only, a tap on the marked button doing nothing.
TEST_F(MenuBarFixture, TheBarFollowsTheScreensAndMarksTheCampaignTappedLast) {
    Register();
    StartBar();
    ASSERT_EQ(UIMainMenu::Instance(), menu);
    EXPECT_FALSE(Shown()) << "hidden under the boot screen";

    struct Step {
        const char* what;
        std::function<void()> act;
        std::string scene;
        bool shown;
        Names selected;
        Names visible;
    };
    int specialReadsBeforePopup = 0;
    const Step steps[] = {
        {"the classic map",
         [&] { Load("MapClassic"); },
         "MapClassic",
         true,
         {"Classic"},
         {"Classic", "Special", "Surprise", "Event"}},
        {"a popup over it",
         [&] {
             specialReadsBeforePopup = special->statusReads;
             Load("Popup", Engine::LoadSceneMode::Additive);
         },
         "MapClassic",
         true,
         {"Classic"},
         {"Classic", "Special", "Surprise", "Event"}},
        {"the marked button tapped",
         [&] { Tap(Button("Classic")); },
         "MapClassic",
         true,
         {"Classic"},
         {"Classic", "Special", "Surprise", "Event"}},
        {"special tapped",
         [&] { Tap(Button("Special")); },
         "MapSpecial",
         true,
         {"Special"},
         {"Classic", "Special", "Surprise", "Event"}},
        {"a screen off the list",
         [&] { Load("LevelSelect"); },
         "LevelSelect",
         false,
         {"Special"},
         {"Classic", "Special", "Surprise", "Event"}},
        {"back to the special map",
         [&] { Load("MapSpecial"); },
         "MapSpecial",
         true,
         {"Special"},
         {"Classic", "Special", "Surprise", "Event"}},
        {"the expert map",
         [&] { Load("MapExpert"); },
         "MapExpert",
         true,
         {"Expert", "Special"},
         {"Expert", "Special", "Surprise", "Event"}},
        {"the special map again",
         [&] { Load("MapSpecial"); },
         "MapSpecial",
         true,
         {"Special"},
         {"Classic", "Special", "Surprise", "Event"}},
        {"classic tapped",
         [&] { Tap(Button("Classic")); },
         "MapClassic",
         true,
         {"Classic"},
         {"Classic", "Special", "Surprise", "Event"}},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Active(), step.scene) << step.what;
        EXPECT_EQ(Shown(), step.shown) << step.what;
        EXPECT_EQ(Selected(), step.selected) << step.what;
        EXPECT_EQ(Visible(), step.visible) << step.what;
    }
    EXPECT_GT(special->statusReads, specialReadsBeforePopup) << "a popup's load refreshes the buttons";
    EXPECT_EQ(classic->opened.size(), 1u) << "the marked classic button opened nothing; the last tap did";
    EXPECT_EQ(special->opened.size(), 1u);
}

// The special button's look from the campaign's state: locked with its stars, the badge on an
// active offer until the first tap of the run.
TEST_F(MenuBarFixture, TheSpecialButtonIsLockedUntilTheCampaignOpensAndShowsItsOfferBadgeOnce) {
    struct Case {
        const char* what;
        bool registered;
        bool available;
        int offers;
        bool locked;
        std::string stars;
        bool badge;
    };
    const Case cases[] = {
        {"no special campaign", false, false, 0, true, "", false},
        {"too few stars, an offer on", true, false, 1, true, "15", false},
        {"open, no offer", true, true, 0, false, "15", false},
        {"open with an offer", true, true, 2, false, "15", true},
    };
    GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(classic);
    StartBar();
    Load("MapClassic");
    auto& button = *dynamic_cast<UISpecialMenuButton*>(&Button("Special"));
    for (const auto& c : cases) {
        if (c.registered)
            GameServices::RegisterService<ISpecialCampaignProgression>(special);
        else
            GameServices::Clear();
        special->available = c.available;
        special->offers = c.offers;
        UIMainMenu::UpdateUI();
        EXPECT_EQ(button.lockedGroup->activeSelf(), c.locked) << c.what;
        EXPECT_EQ(button.button->interactable, !c.locked) << c.what;
        EXPECT_EQ(button.unSelectedIcon->gameObject()->activeSelf(), !c.locked) << c.what;
        EXPECT_EQ(button.buttonBG->color, c.locked ? button.disabledBG.color : button.enableBG.color) << c.what;
        EXPECT_EQ(button.starLockAmount->text, c.stars) << c.what;
        EXPECT_EQ(button.cta->activeSelf(), c.badge) << c.what;
    }

    // A tap on the locked button does nothing.
    special->available = false;
    UIMainMenu::UpdateUI();
    Tap(button);
    EXPECT_TRUE(special->opened.empty());
    EXPECT_EQ(Active(), "MapClassic");

    // Open with an offer: the first tap opens the map and takes the badge away for the run.
    special->available = true;
    UIMainMenu::UpdateUI();
    ASSERT_TRUE(button.cta->activeSelf());
    Tap(button);
    EXPECT_EQ(Active(), "MapSpecial");
    EXPECT_FALSE(button.cta->activeSelf());
    Load("MapClassic");
    EXPECT_FALSE(button.cta->activeSelf()) << "the badge stays away until the app starts again";
}

// A button whose campaign the game does not register moves the mark's target and opens nothing;
// the bar's refresh is harmless without a bar, and a destroyed bar no longer follows the scenes.
TEST_F(MenuBarFixture, AButtonWithoutItsCampaignOpensNothingAndAGoneBarHearsNothing) {
    UIMainMenu::UpdateUI();  // no bar yet
    StartBar();
    Load("MapClassic");
    auto& classicButton = Button("Classic");
    auto& specialButton = Button("Special");
    specialButton.button->interactable = true;  // as if open: the click itself finds no campaign
    specialButton.OnMenuButtonClick();
    Frames(3);
    EXPECT_EQ(Active(), "MapClassic");
    EXPECT_EQ(menu->nextSelectedButton.Get(), &specialButton);
    EXPECT_TRUE(classicButton.IsSelected()) << "the mark waits for a change of screen";
    Load("MapSpecial");
    EXPECT_EQ(Selected(), Names{"Special"});

    Engine::Destroy(menu->gameObject());
    Frames(2);
    EXPECT_EQ(UIMainMenu::Instance(), nullptr);
    Load("MapClassic");
    Load("Popup", Engine::LoadSceneMode::Additive);
    UIMainMenu::UpdateUI();
    EXPECT_EQ(Active(), "MapClassic");
}

// The campaign a button opens is the one the game registers under that type's service; the types
// without a campaign scene, and any type the game does not register, open nothing.
TEST_F(MenuBarFixture, EachCampaignTypeFindsTheServiceRegisteredForIt) {
    auto expert = std::make_shared<ScreensTesting::RecordingExpert>();
    struct Case {
        CampaignType type;
        const Quintara::Campaign::ICampaignProgression* registered;
    };
    const Case cases[] = {{CampaignType::Classic, classic.get()}, {CampaignType::Expert, expert.get()},
                          {CampaignType::Special, special.get()}, {CampaignType::Surprise, nullptr},
                          {CampaignType::Daily, nullptr},         {CampaignType::Erased, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(UIMainMenuButton::FindCampaign(c.type), nullptr) << static_cast<int>(c.type) << " unregistered";
    Register();
    GameServices::RegisterService<Quintara::Campaign::IExpertCampaignProgression>(expert);
    for (const auto& c : cases)
        EXPECT_EQ(UIMainMenuButton::FindCampaign(c.type).get(), c.registered) << static_cast<int>(c.type);
}
