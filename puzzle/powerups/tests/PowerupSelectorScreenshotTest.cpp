#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/testsupport/CampaignProgressionStub.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/TempDir.h"
#include "persistence/dao/PowerupDao.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/powerups/PowerupSelectorView.h"
#include "puzzle/testsupport/LevelScreenTestSupport.h"

namespace {

using namespace LevelScreenTesting;
using Quintara::Art::UiStyle;
using Quintara::Nonogram::PowerupSelectorView;
using Quintara::Persistence::PowerupDao;

// The carousel drawn off screen over a level at 540 x 960, a plain grid standing for the board.
// The pictures go to QUINTARA_SCREENSHOT_DIR when that is set, else to the test's folder.
class PowerupSelectorScreenshotTest : public LevelScreenTestOn<Engine::SdlRenderer> {
protected:
    void SetUp() override {
        LevelScreenTestOn::SetUp();
        auto classic = std::make_shared<Quintara::Campaign::Testing::ClassicCampaignStub>();
        classic->stars = 12;
        GameServices::RegisterService<Quintara::Campaign::IClassicCampaignProgression>(classic);
        Engine::SceneManager::RegisterScene("popup-powerup-scatter-reveal", "PopupPowerupScatterReveal",
                                            [](Engine::Scene&) {});
        buildBoard = [](Engine::GameObject& root) {
            using namespace Quintara::UI;
            auto& board = Element(root, "StandInBoard", {0, 0}, {920, 920});
            Fill(board, Engine::Color::white());
            for (int i = 1; i < 10; ++i) {
                Fill(Element(board, "Row", {0, -460 + 92.0f * i}, {920, 3}), UiStyle::GridLine);
                Fill(Element(board, "Column", {-460 + 92.0f * i, 0}, {3, 920}), UiStyle::GridLine);
            }
        };
        const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
        out = shots ? std::filesystem::path(shots) : temp.Path();
    }
    PowerupSelectorView& Selector() { return *Engine::FindObjectsOfType<PowerupSelectorView>().front(); }
    std::shared_ptr<Engine::Texture> Shoot(const std::string& name) {
        Frames(20);
        const auto file = out / (name + ".png");
        renderer.RequestScreenshot(file);
        ui.SetRedrawNeeded();
        runtime.Step(kFrame);
        EXPECT_TRUE(renderer.ScreenshotWritten()) << file;
        return Engine::Texture::LoadPng(file);
    }
    void Next() {
        Tap(Selector().nextButton);
        Frames(20);
    }

    Engine::Testing::TempDir temp;
    std::filesystem::path out;
};

TEST_F(PowerupSelectorScreenshotTest, TheCarouselClosedOpenOnAFreeAPaidAndALockedPowerupInEnglishAndGerman) {
    PowerupDao::PersistPowerupUsed(PowerupType::RandomLine);
    PowerupDao::PersistPowerupTutorialSeen(PowerupType::RandomLine);
    credit->Balance = 120;  // enough for scatter reveal (100), not for random line (150)
    OpenLevel();
    const auto closed = Shoot("Carousel_closed_en");
    ASSERT_TRUE(closed);
    // Pixels are read from the bottom: (x, 960 - y) is y from the top.
    // The access button is blue at the bottom right, above the bar.
    const Engine::Color access = closed->GetPixel(462, 960 - 740);
    EXPECT_GT(access.b, access.r + 0.2f) << "the access button";

    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        ASSERT_TRUE(Tap(*Selector().AccessButton()->gameObject()));
        ASSERT_TRUE(runtime.RunUntil([&] { return Selector().IsSelectorOpened(); }, 60, kFrame));
        const auto free = Shoot(std::string("Carousel_free_") + language);
        if (std::string(language) == "en") {
            // Halfway through a turn: the row slides, the names fade out.
            ASSERT_TRUE(Tap(Selector().nextButton));
            runtime.Step(kFrame);
            renderer.RequestScreenshot(out / "Carousel_turning_en.png");
            ui.SetRedrawNeeded();
            runtime.Step(kFrame);
            Frames(20);
        } else {
            Next();
        }
        const auto paid = Shoot(std::string("Carousel_paid_") + language);
        Next();
        const auto locked = Shoot(std::string("Carousel_locked_") + language);
        Next();
        Next();
        ASSERT_TRUE(free && paid && locked);
        // The card is white where the names are; the level above it is dimmed.
        const Engine::Color card = free->GetPixel(60, 960 - 600);
        EXPECT_GT(card.r, 0.95f);
        EXPECT_LT(free->GetPixel(270, 960 - 200).r, closed->GetPixel(270, 960 - 200).r - 0.2f) << "dimmed";
        // The activate button is orange on a powerup it can run, the lock pill grey on a locked one.
        const Engine::Color activate = free->GetPixel(150, 960 - 645);
        EXPECT_GT(activate.r, 0.9f);
        EXPECT_LT(activate.b, 0.4f);
        // Left of the lock icon, whose antialiased edge is not the pill's colour.
        const Engine::Color pill = locked->GetPixel(135, 960 - 645);
        EXPECT_NEAR(pill.r, pill.b, 0.12f) << "grey";
        // A paid powerup the balance cannot buy (150 of 120 coins): the button faded orange.
        const Engine::Color faded = paid->GetPixel(150, 960 - 645);
        EXPECT_GT(faded.r, 0.9f);
        EXPECT_GT(faded.g, activate.g + 0.15f) << "paler than the button that runs";
        // The green "free" badge on the free use, none on the paid one.
        const Engine::Color badge = free->GetPixel(360, 960 - 597);
        EXPECT_GT(badge.g, badge.r + 0.2f) << "the free badge";
        EXPECT_GT(paid->GetPixel(360, 960 - 597).r, 0.95f) << "no badge on a paid use";
        ASSERT_TRUE(Tap(*Selector().AccessButton()->gameObject()));
        ASSERT_TRUE(runtime.RunUntil([&] { return !Selector().IsSelectorOpened(); }, 60, kFrame));
        Frames(2);
    }
}

}  // namespace
