#include <filesystem>

#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "presentation/art/UiStyle.h"
#include "presentation/currency/CurrencyAnimation.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/hud/PauseGraphics.h"
#include "puzzle/lives/PopupDefeatedGraphics.h"
#include "puzzle/powerups/PopupPowerupOffer.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"

namespace {

using namespace LevelScreenTesting;
using Quintara::Art::UiStyle;

// The level screen drawn off screen at 540 x 960, with a plain grid standing for the board's view
// (which draws the board itself in the game). The pictures go to QUINTARA_SCREENSHOT_DIR when
// that is set, else to the test's temporary folder.
class LevelScreenshotTest : public LevelScreenTestOn<Engine::SdlRenderer> {
protected:
    void SetUp() override {
        LevelScreenTestOn::SetUp();
        level = ClassicLevel({"..##..##..", ".########.", "##########", "##########", ".########.", "..######..",
                              "...####...", "....##....", "..........", "#.#.#.#.#."},
                             "levelId_7");
        package->CurrentLevelConfig = level;
        buildBoard = [this](Engine::GameObject& root) { BuildGrid(root); };
        const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
        out = shots ? std::filesystem::path(shots) : temp.Path();
    }

    // Cells as the model holds them: painted dark, crossed with a cross, blank white.
    void BuildGrid(Engine::GameObject& root) {
        using namespace Quintara::UI;
        auto& board = Element(root, "StandInBoard", {0, 0}, {920, 920});
        Fill(board, Engine::ColorFromBytes(200, 196, 214));
        grid = Engine::Ref<Engine::GameObject>(&board);
    }
    void DrawCells() {
        using namespace Quintara::UI;
        auto* board = grid.Get();
        if (!board || !screen || !screen->Board()) return;
        for (int i = board->childCount() - 1; i >= 0; --i) Engine::Destroy(board->GetChild(i));
        const auto& b = *screen->Board();
        const float cell = 88, gap = 3;
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                const Engine::Vector2 at{(x - (b.Width() - 1) / 2.0f) * (cell + gap),
                                         ((b.Height() - 1) / 2.0f - y) * (cell + gap)};
                auto& c = Element(*board, "Cell", at, {cell, cell});
                const auto state = b.Cell(x, y).State();
                const bool painted =
                    state == NonogramCellState::Painted || state == NonogramCellState::PaintedByPowerup;
                Fill(c, painted ? UiStyle::Ink : Engine::Color::white());
                if (state == NonogramCellState::Crossed || state == NonogramCellState::CrossedByPowerup)
                    Label(c, "X", {0, 0}, {cell, cell}, 56, UiStyle::InkSoft).text = "\u2715";
            }
        }
    }
    void Shoot(const std::string& name) {
        DrawCells();
        Frames(2);
        const auto file = out / (name + ".png");
        renderer.RequestScreenshot(file);
        ui.SetRedrawNeeded();
        runtime.Step(kFrame);
        EXPECT_TRUE(renderer.ScreenshotWritten()) << file;
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    void PlayABit() {
        Paint(2, 0);
        Paint(3, 0);
        Paint(1, 1);
        Cross(0, 0);
        Cross(1, 0);
        Cross(0, 8);
        Paint(0, 1);  // a wrong entry: one life lost, the cell corrected
    }

    Engine::Testing::TempDir temp;
    std::filesystem::path out;
    Engine::Ref<Engine::GameObject> grid;
};

TEST_F(LevelScreenshotTest, LevelWithItsPopupsInEnglishAndGerman) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        loader->LoadScene("map-classic", "MapClassic");
        Engine::SceneManager::RegisterScene("map-classic", "MapClassic", [](Engine::Scene&) {});
        Frames(3);
        if (auto state = database->GetObjectOrDefault<Quintara::Persistence::LevelSaveStateDao>("Id", level->Id))
            database->DeleteData(*state);
        credit->Balance = 300;
        OpenLevel();
        PlayABit();
        Frames(70);
        Shoot(std::string("Level_") + language);

        PressBack();
        ASSERT_NE(WaitForOpenPopup<PauseGraphics>(), nullptr);
        Shoot(std::string("LevelPause_") + language);
        PressBack();
        ASSERT_TRUE(WaitUntilGone<PauseGraphics>());

        Paint(9, 1);  // the last two lives go on empty cells
        Paint(0, 4);
        ASSERT_NE(WaitForOpenPopup<PopupDefeatedGraphics>(), nullptr);
        Shoot(std::string("LevelDefeat_") + language);
    }

    // The starting-powerup offer on a blank hard level.
    OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
    loader->LoadScene("map-classic", "MapClassic");
    Frames(3);
    if (auto state = database->GetObjectOrDefault<Quintara::Persistence::LevelSaveStateDao>("Id", level->Id))
        database->DeleteData(*state);
    level->Difficulty = Difficulty::Hard;
    OpenLevel();
    ASSERT_NE(WaitForOpenPopup<PopupPowerupOffer>(), nullptr);
    Shoot("LevelPowerupOffer_en");
    OstrelLocalization::UI::Localization::SetCurrentLanguage("de");
    Frames(2);
    Shoot("LevelPowerupOffer_de");
    OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
    Frames(2);

    // What the pictures show: the popups' panels over the dimmed level, their texts in the language.
    auto load = [&](const std::string& name) { return Engine::Texture::LoadPng(out / (name + ".png")); };
    for (const char* popup : {"LevelPause_", "LevelDefeat_", "LevelPowerupOffer_"}) {
        SCOPED_TRACE(popup);
        const auto english = load(std::string(popup) + "en");
        const auto german = load(std::string(popup) + "de");
        const auto play = load("Level_en");
        ASSERT_TRUE(english && german && play);
        ASSERT_EQ(english->Width(), 540);
        // The panel's margin at its left edge is the panel colour; the level around it is dimmed.
        const Engine::Color panel = english->GetPixel(60, 480);
        EXPECT_NEAR(panel.r, UiStyle::Board.r, 0.02f);
        EXPECT_NEAR(panel.b, UiStyle::Board.b, 0.02f);
        EXPECT_LT(english->GetPixel(270, 900).r, play->GetPixel(270, 900).r - 0.2f);
        int differing = 0;
        for (int y = 250; y < 710; ++y)
            for (int x = 60; x < 480; ++x) differing += !(english->GetPixel(x, y) == german->GetPixel(x, y));
        EXPECT_GT(differing, 500);
    }
    // The offer's take button is orange (pixels are read from the bottom: 960 - y from the top).
    const auto offer = load("LevelPowerupOffer_en");
    ASSERT_TRUE(offer);
    const Engine::Color take = offer->GetPixel(140, 960 - 523);
    EXPECT_GT(take.r, 0.9f);
    EXPECT_LT(take.b, 0.4f);
}

TEST_F(LevelScreenshotTest, CoinsLeaveTheCounterWhileItCountsDown) {
    using namespace Quintara::Currency;
    auto animation = CurrencyAnimation::Instantiate();
    GameServices::RegisterService<ICurrencyAnimation>(animation);
    loader->LoadScene("map-classic", "MapClassic");
    Engine::SceneManager::RegisterScene("map-classic", "MapClassic", [](Engine::Scene&) {});
    Frames(3);
    credit->Balance = 300;
    OpenLevel();
    PlayABit();
    Frames(10);
    const auto counters = Engine::FindObjectsOfType<CurrencyHolderGraphics>();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(&animation->GetCurrentHolder(), counters[0]);
    EXPECT_EQ(counters[0]->currencyText->text, "300");

    credit->Balance = 200;
    bool arrived = false;
    animation->PlayCurrencyConsumingAnimation(100, nullptr, [&] { arrived = true; });
    Frames(18);
    const int shown = counters[0]->CurrentValue();
    EXPECT_LT(shown, 300);
    EXPECT_GT(shown, 200);
    Frames(62);  // the first coins on their way to the middle, the others waiting by the counter
    Shoot("LevelCoinFlight_en");
    EXPECT_FALSE(arrived);
    EXPECT_TRUE(runtime.RunUntil([&] { return arrived; }, 180, kFrame));
    EXPECT_EQ(counters[0]->currencyText->text, "200");

    // The coins on the picture: the level alone shows gold only on the counter's icon.
    const auto picture = Engine::Texture::LoadPng(out / "LevelCoinFlight_en.png");
    ASSERT_TRUE(picture);
    int gold = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const auto c = picture->GetPixel(x, y);
            gold += std::abs(c.r - UiStyle::Gold.r) < 0.08f && std::abs(c.g - UiStyle::Gold.g) < 0.08f &&
                    std::abs(c.b - UiStyle::Gold.b) < 0.12f;
        }
    EXPECT_GT(gold, 200);
}

}  // namespace
