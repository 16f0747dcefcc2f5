// End to end: the game booted on a copy of the built content with one of its shipped bundles
// written over with garbage or removed. The start shows the damaged-files screen (never an empty
// map or board) and names the bundle in the log; a new player whose first level could not open
// gets no first-play row. A package whose levels cannot be read shows its level selection's
// damaged-package panel instead of tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/levelselect/LevelSelectGraphics.h"
#include "screens/popups/DamagedFilesScene.h"
#include "screens/testsupport/FramePixels.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using Quintara::Art::UiStyle;
using Quintara::Constants::SceneNames;
using Quintara::Popups::DamagedFilesScene;
using Quintara::ServiceLocator::GameServices;

enum class Damage { Garbage, Removed };

// A copy of the built content with the named bundles damaged.
void DamagedCopy(const fs::path& target, const std::vector<std::string>& bundles, Damage damage) {
    fs::copy(fs::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles", target / "bundles", fs::copy_options::recursive);
    for (const auto& bundle : bundles) {
        const fs::path file = target / "bundles" / bundle;
        ASSERT_TRUE(fs::exists(file)) << bundle;
        if (damage == Damage::Removed) {
            ASSERT_TRUE(fs::remove(file)) << bundle;
            continue;
        }
        const auto size = fs::file_size(file);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (std::uintmax_t i = 0; i < size; ++i) out.put(static_cast<char>((i * 131 + 7) % 251));
    }
}

// The first scene has come: no loading transition, and one of the scenes a start opens.
bool FirstSceneArrived() {
    using Engine::SceneManager;
    return !SceneManager::IsSceneLoaded(SceneNames::LoadingSceneTransition) &&
           (SceneManager::IsSceneLoaded(SceneNames::DamagedFiles) ||
            SceneManager::IsSceneLoaded(SceneNames::Nonogram) || SceneManager::IsSceneLoaded(SceneNames::MapClassic));
}

// A text on the damaged-files screen's card.
std::string TextOf(const char* name) {
    for (auto* text : Engine::FindObjectsOfType<Engine::Text>())
        if (auto* parent = text->gameObject()->parent();
            text->gameObject()->name == name && parent && parent->name == "Card")
            return text->text;
    return "<no " + std::string(name) + ">";
}

int FirstPlayRows(const fs::path& data) {
    return BootHarness::CountRows(data / "GamePersistence.db", "SELECT COUNT(*) FROM CompletedOnboardingDao");
}

// What the first scene is, after a few frames to settle.
struct FirstScene {
    bool damagedFiles = false, map = false, level = false;
    std::string title, message;
};

FirstScene ReadFirstScene(Engine::Runtime& runtime) {
    Engine::Testing::StepFrames(runtime, 30);
    FirstScene seen;
    seen.damagedFiles = Engine::SceneManager::IsSceneLoaded(SceneNames::DamagedFiles);
    seen.map = Engine::SceneManager::IsSceneLoaded(SceneNames::MapClassic);
    seen.level = Engine::SceneManager::IsSceneLoaded(SceneNames::Nonogram);
    if (seen.damagedFiles) {
        seen.title = TextOf("Title");
        seen.message = TextOf("Message");
    }
    return seen;
}

struct StartCase {
    const char* label;
    std::vector<std::string> bundles;
    Damage damage;
    // The bundle the log names.
    const char* named;
    // The texts are the damaged ones: the screen reads the built-in English.
    bool builtInText;
};

const std::vector<StartCase>& StartCases() {
    static const std::vector<StartCase> cases = {
        {"manifest garbage", {"Bundles"}, Damage::Garbage, "Bundles", false},
        {"manifest removed", {"Bundles"}, Damage::Removed, "Bundles", false},
        {"classic and its fallback garbage", {"classic", "classic-fallback"}, Damage::Garbage, "classic", false},
        {"sprites garbage", {"ui-sprites"}, Damage::Garbage, "ui-sprites", false},
        {"texts garbage", {"default-localization"}, Damage::Garbage, "default-localization", true},
    };
    return cases;
}

void ExpectDamagedFilesScreen(const FirstScene& seen, bool builtInText) {
    EXPECT_TRUE(seen.damagedFiles);
    EXPECT_FALSE(seen.map) << "an empty map";
    EXPECT_FALSE(seen.level) << "an empty board";
    const std::string title = builtInText ? DamagedFilesScene::FallbackTitle
                                          : *OstrelLocalization::UI::Localization::Get(DamagedFilesScene::TitleKey);
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.message, builtInText ? DamagedFilesScene::FallbackMessage
                                        : *OstrelLocalization::UI::Localization::Get(DamagedFilesScene::MessageKey));
}

// A line of the log says the damaged-files screen opens because of this bundle.
bool NamesDamagedFilesScreen(const Engine::Testing::LogCapture& log, const std::string& bundle) {
    for (const auto& [type, text] : log.Lines())
        if (type == Engine::LogType::Error && text.find("damaged-files screen") != std::string::npos &&
            text.find("\"" + bundle + "\"") != std::string::npos)
            return true;
    return false;
}

}  // namespace

// Each bundle the start cannot do without, damaged: a new player and a returning one (booted once
// on the good content first) see the damaged-files screen, the log names the bundle, and the new
// player's start writes no first-play row.
TEST(DamagedContentBootTest, AStartWithoutItsContentShowsTheDamagedFilesScreenAndNamesTheBundle) {
    for (const auto& c : StartCases()) {
        for (const bool returning : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (returning ? ", returning player" : ", new player"));
            Engine::Testing::TempDir data, content;
            DamagedCopy(content.Path(), c.bundles, c.damage);
            if (returning) {
                BootHarness::Boot(data.Path(), {}, nullptr);
                ASSERT_EQ(FirstPlayRows(data.Path()), 1);
            }
            const int rowsBefore = returning ? 1 : 0;
            Engine::Testing::LogCapture log;
            BootHarness::Boot(data.Path(), {.builtContent = content.Path(), .arrived = FirstSceneArrived},
                              [&](Engine::Runtime& runtime, Engine::UiSystem&) {
                                  ExpectDamagedFilesScreen(ReadFirstScene(runtime), c.builtInText);
                              });
            EXPECT_TRUE(NamesDamagedFilesScreen(log, c.named));
            // A first start without its content leaves the first play for the next start.
            EXPECT_EQ(std::max(FirstPlayRows(data.Path()), 0), rowsBefore) << "first-play rows";
        }
    }
}

// The first tutorial level's package damaged: the new player sees the damaged-files screen, not an
// empty board, and no first-play row is written, so that once the content is repaired the next
// start opens the first tutorial level and not the map.
TEST(DamagedContentBootTest, AFirstStartThatCannotOpenTheFirstLevelWritesNoFirstPlayRow) {
    Engine::Testing::TempDir data, content;
    DamagedCopy(content.Path(), {"pkg-first-steps"}, Damage::Garbage);
    {
        Engine::Testing::LogCapture log;
        BootHarness::Boot(data.Path(), {.builtContent = content.Path(), .arrived = FirstSceneArrived},
                          [&](Engine::Runtime& runtime, Engine::UiSystem&) {
                              ExpectDamagedFilesScreen(ReadFirstScene(runtime), false);
                          });
        EXPECT_TRUE(NamesDamagedFilesScreen(log, "pkg-first-steps"));
    }
    EXPECT_EQ(std::max(FirstPlayRows(data.Path()), 0), 0) << "first-play rows";
    bool firstLevel = false;
    BootHarness::Boot(data.Path(), {.arrived = FirstSceneArrived}, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        const auto seen = ReadFirstScene(runtime);
        firstLevel = seen.level && !seen.map && !seen.damagedFiles;
    });
    EXPECT_TRUE(firstLevel) << "the repaired content's start did not open the first level";
    EXPECT_EQ(FirstPlayRows(data.Path()), 1);
}

// A package whose bundle is damaged or gone: its level selection shows the damaged-package panel
// and no tiles, names the bundle in the log, and its back button leads to the map.
TEST(DamagedContentBootTest, ALevelSelectionThatCannotReadItsLevelsShowsTheDamagedPackagePanel) {
    for (const auto damage : {Damage::Garbage, Damage::Removed}) {
        SCOPED_TRACE(damage == Damage::Garbage ? "garbage" : "removed");
        Engine::Testing::TempDir data, content;
        DamagedCopy(content.Path(), {"pkg-animals"}, damage);
        BootHarness::Boot(data.Path(), {}, nullptr);
        Engine::Testing::LogCapture log;
        bool panel = false, noTiles = false, backToMap = false;
        BootHarness::Boot(
            data.Path(), {.builtContent = content.Path(), .arrived = FirstSceneArrived},
            [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
                auto classic = GameServices::GetService<Quintara::Campaign::IClassicCampaignProgression>();
                ASSERT_TRUE(classic);
                auto animals = classic->GetPackageResourcesProvider("Animals");
                ASSERT_TRUE(animals);
                classic->GoToLevelSelectScene(animals);
                Quintara::LevelSelect::LevelSelectGraphics* screen = nullptr;
                runtime.RunUntil(
                    [&] {
                        screen = Engine::FindObjectOfType<Quintara::LevelSelect::LevelSelectGraphics>();
                        return screen && screen->damagedPackageParent && screen->damagedPackageParent->activeSelf();
                    },
                    600);
                ASSERT_TRUE(screen);
                panel = screen->damagedPackageParent && screen->damagedPackageParent->activeSelf();
                noTiles = screen->Rows().empty();
                ASSERT_TRUE(panel);
                auto* back = screen->damagedPackageParent->FindChild("BackButton");
                ASSERT_TRUE(back);
                BootHarness::Click(runtime, ui, *back);
                backToMap = runtime.RunUntil(
                    [] {
                        return Engine::SceneManager::IsSceneLoaded(SceneNames::MapClassic) &&
                               !Engine::SceneManager::IsSceneLoaded(SceneNames::LevelSelect);
                    },
                    600);
            });
        EXPECT_TRUE(panel);
        EXPECT_TRUE(noTiles);
        EXPECT_TRUE(backToMap);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"pkg-animals\""));
    }
}

// The damaged-files screen drawn when the sprites are the damaged bundle, in English and German,
// and when the texts are, in the built-in English: the look's backdrop, a white card under a danger
// band, the title in ink.
TEST(DamagedContentBootTest, ScreenshotsOfTheDamagedFilesScreenInEnglishAndGermanAndWithoutTexts) {
    Engine::Testing::TempDir temp;
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    const fs::path out = shots ? fs::path(shots) : temp.Path();
    struct Shot {
        const char* bundle;
        const char* language;
        const char* file;
        std::string title;
    };
    const Shot shotCases[] = {
        {"ui-sprites", "en", "DamagedFiles_en.png", "The game's files are damaged"},
        {"ui-sprites", "de", "DamagedFiles_de.png", "Die Spieldateien sind beschädigt"},
        {"default-localization", "en", "DamagedFiles_builtin.png", DamagedFilesScene::FallbackTitle},
    };
    for (const Shot& shot : shotCases) {
        SCOPED_TRACE(shot.file);
        Engine::Testing::TempDir data, content;
        DamagedCopy(content.Path(), {shot.bundle}, Damage::Garbage);
        std::string title;
        BootHarness::Boot<Engine::SdlRenderer>(
            data.Path(), {.builtContent = content.Path(), .title = "damaged", .arrived = FirstSceneArrived},
            [&](Engine::Runtime& runtime, Engine::UiSystem&) {
                ASSERT_TRUE(Engine::SceneManager::IsSceneLoaded(SceneNames::DamagedFiles));
                if (OstrelLocalization::UI::Localization::IsInit()) {
                    OstrelLocalization::UI::Localization::SetCurrentLanguage(shot.language);
                    // The screen again, in the language.
                    Engine::SceneManager::LoadSceneAsync(Quintara::Constants::AssetBundleNames::DamagedFiles,
                                                         SceneNames::DamagedFiles, Engine::LoadSceneMode::Single);
                    Engine::Testing::StepFrames(runtime, 5);
                }
                title = TextOf("Title");
                BootHarness::Shoot(runtime, out / shot.file);
            });
        EXPECT_EQ(title, shot.title);
        std::string error;
        const auto frame = PixelTesting::ReadPng(out / shot.file, &error);
        ASSERT_EQ(frame.width, 540) << error;
        EXPECT_TRUE(PixelTesting::Shows(frame, 10, 10, UiStyle::Background));
        EXPECT_TRUE(PixelTesting::Shows(frame, 270, 325, UiStyle::Danger));
        EXPECT_TRUE(PixelTesting::Shows(frame, 50, 630, UiStyle::Board));
        // The title's ink stands on the card's upper half.
        EXPECT_GT(PixelTesting::Showing(frame, 40, 355, 500, 455, UiStyle::Ink, 40), 100);
    }
}
