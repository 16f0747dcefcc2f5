// End to end: the window changes its size under an open level and under the map, as a desktop
// window dragged by its corner or a phone turned on its side does; each screen lays itself out
// again for the new size and safe area the way it would open at that size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/BootHarness.h"
#include "app/tests/LevelPlay.h"
#include "campaigns/IClassicCampaignProgression.h"
#include "campaigns/PackageResourcesProvider.h"
#include "content/config/PackageConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "puzzle/scene/NonogramGridBuilder.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "startup/services/GameServices.h"

namespace {

namespace fs = std::filesystem;
using BootHarness::FindObject;
using BootHarness::ShootInEachLanguage;
using BootHarness::WatchedBoot;
using Quintara::Campaign::IClassicCampaignProgression;
using Quintara::ServiceLocator::GameServices;

struct WindowSize {
    int width;
    int height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// Portrait phones small and large, a tablet-like window and a landscape desktop window.
const std::vector<WindowSize> kSizes = {{360, 640}, {540, 960}, {700, 1000}, {1200, 700}};

// The safe area a phone of that shape reports: a notch and a home indicator in portrait, the
// notch at the sides and the indicator below in landscape (pixels, origin at the bottom left).
Engine::Rect SafeAreaFor(const WindowSize& size) {
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    if (size.height >= size.width) {
        const float top = std::round(h * 0.045f), bottom = std::round(h * 0.025f);
        return {0, bottom, w, h - top - bottom};
    }
    const float side = std::round(w * 0.05f), bottom = std::round(h * 0.03f);
    return {side, bottom, w - 2 * side, h - bottom};
}

// The window takes the size as the desktop gives it: SDL resizes it and reports the change among
// the window's events, which the game reads on its next frame.
void Resize(Engine::Runtime& runtime, const WindowSize& size) {
    auto* renderer = dynamic_cast<Engine::SdlRenderer*>(BootHarness::currentRenderer);
    ASSERT_TRUE(renderer) << "only a boot with an SdlRenderer has a window";
    Engine::Screen::SetSafeArea(SafeAreaFor(size));
    SDL_SetWindowSize(renderer->Window(), size.width, size.height);
    Engine::Testing::StepFrames(runtime, 4);
    ASSERT_EQ(Engine::Screen::width(), size.width);
    ASSERT_EQ(Engine::Screen::height(), size.height);
}

std::string Describe(const Engine::Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.name;
    for (const auto* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
    return path;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b, float tolerance) {
    return a.x + tolerance < b.xMax() && b.x + tolerance < a.xMax() && a.y + tolerance < b.yMax() &&
           b.y + tolerance < a.yMax();
}

std::optional<Engine::Rect> Visible(const Engine::Canvas::DrawItem& item) {
    Engine::Rect r = item.canvasRect;
    if (item.clip) {
        const float x0 = std::max(r.x, item.clip->x), y0 = std::max(r.y, item.clip->y);
        const float x1 = std::min(r.xMax(), item.clip->xMax()), y1 = std::min(r.yMax(), item.clip->yMax());
        if (x1 <= x0 || y1 <= y0) return std::nullopt;
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    if (r.width <= 0 || r.height <= 0 || item.alpha <= 0.01f) return std::nullopt;
    return r;
}

// What the player can touch: the controls, and the board's grid and clue strips.
bool Interactive(const Engine::GameObject& object) {
    if (auto* selectable = object.GetComponent<Engine::Selectable>(); selectable && selectable->enabled()) return true;
    return object.name == "Grid" || object.name == "RowCluePanel" || object.name == "ColumnCluePanel";
}

// Every element drawn lies inside the safe area, but for backdrops over the whole screen; no two
// things the player can touch overlap. The faults found, one a line.
std::vector<std::string> LayoutFaults() {
    std::vector<std::string> faults;
    const Engine::Rect safe = Engine::Screen::safeArea();
    struct Touchable {
        const Engine::GameObject* object;
        const Engine::Canvas* canvas;
        Engine::Rect rect;
    };
    std::vector<Touchable> touchables;
    for (Engine::Canvas* canvas : Engine::Canvas::ActiveCanvases()) {
        const float s = canvas->ScaleFactor();
        const Engine::Vector2 size = canvas->CanvasSize();
        const Engine::Rect safeUnits{safe.x / s, safe.y / s, safe.width / s, safe.height / s};
        const float tolerance = 1.0f / s;  // a pixel
        for (const auto& item : canvas->CollectGraphics()) {
            const auto rect = Visible(item);
            if (!rect) continue;
            const auto& object = *item.graphic->gameObject();
            const bool wholeScreen = rect->x <= tolerance && rect->y <= tolerance &&
                                     rect->xMax() >= size.x - tolerance && rect->yMax() >= size.y - tolerance;
            if (!wholeScreen &&
                (rect->x < safeUnits.x - tolerance || rect->y < safeUnits.y - tolerance ||
                 rect->xMax() > safeUnits.xMax() + tolerance || rect->yMax() > safeUnits.yMax() + tolerance))
                faults.push_back("outside the safe area " + Describe(safeUnits) + ": " + PathOf(object) + " " +
                                 Describe(*rect));
            if (item.raycast && Interactive(object)) touchables.push_back({&object, canvas, *rect});
        }
    }
    for (std::size_t i = 0; i < touchables.size(); ++i)
        for (std::size_t j = i + 1; j < touchables.size(); ++j) {
            const auto& a = touchables[i];
            const auto& b = touchables[j];
            if (a.canvas->CanvasSize() != b.canvas->CanvasSize()) continue;
            if (Overlap(a.rect, b.rect, 1.0f / a.canvas->ScaleFactor()))
                faults.push_back("overlap: " + PathOf(*a.object) + " " + Describe(a.rect) + " and " +
                                 PathOf(*b.object) + " " + Describe(b.rect));
        }
    return faults;
}

// The whole board, its clues and its grid, lies inside its area: nothing of it is cut off while the
// board is not zoomed in.
std::vector<std::string> BoardFaults(const Quintara::Nonogram::NonogramScene::Parts& parts) {
    std::vector<std::string> faults;
    auto* area = BootHarness::FindObject("LevelPuzzleArea");
    const auto areaRect = area ? Engine::RectLayout::CanvasRectOf(*area) : std::nullopt;
    if (!areaRect || !parts.board) return {"no board area"};
    for (auto* part : {parts.board->RowCluePanel(), parts.board->ColumnCluePanel(), parts.board->GridObject()}) {
        const auto rect = part ? Engine::RectLayout::CanvasRectOf(*part) : std::nullopt;
        if (!rect) {
            faults.push_back("a part of the board is missing");
            continue;
        }
        if (rect->x < areaRect->x - 0.5f || rect->y < areaRect->y - 0.5f || rect->xMax() > areaRect->xMax() + 0.5f ||
            rect->yMax() > areaRect->yMax() + 0.5f)
            faults.push_back("cut off: " + part->name + " " + Describe(*rect) + " in its area " + Describe(*areaRect));
    }
    // The powerup button stands in the row under the area, clear of the board's card.
    auto* access = BootHarness::FindObject("AccessButton");
    const auto accessRect =
        access && access->activeInHierarchy() ? Engine::RectLayout::CanvasRectOf(*access) : std::nullopt;
    if (accessRect && Overlap(*accessRect, *areaRect, 0.5f))
        faults.push_back("the powerup button " + Describe(*accessRect) + " over the board's area " +
                         Describe(*areaRect));
    return faults;
}

// Where the level's parts lie on the canvas, by name.
std::map<std::string, Engine::Rect> LevelLayout(const Quintara::Nonogram::NonogramScene::Parts& parts) {
    std::map<std::string, Engine::Rect> layout;
    auto add = [&](const std::string& name, Engine::GameObject* object) {
        if (auto rect = object ? Engine::RectLayout::CanvasRectOf(*object) : std::nullopt) layout[name] = *rect;
    };
    add("grid", parts.board->GridObject());
    add("row clues", parts.board->RowCluePanel());
    add("column clues", parts.board->ColumnCluePanel());
    for (const char* name : {"LevelPuzzleArea", "TopHud", "BottomHud", "PauseButton", "HelpButton", "ZoomButton",
                             "UndoButton", "PencilTool", "CrossTool", "AccessButton", "CoinCounter"})
        add(name, FindObject(name));
    return layout;
}

// Opens the level again, as the player would after the resize, and waits until the new screen plays it.
Quintara::Nonogram::NonogramScene::Parts Reopen(Engine::Runtime& runtime, const BootHarness::ClassicPackage& package,
                                                const std::string& levelId) {
    const auto* before = Quintara::Nonogram::NonogramScene::Find().screen;
    auto open = package.package->GoToLevelScene(levelId, package.campaign);
    const bool opened = runtime.RunUntil(
        [&] {
            const auto p = Quintara::Nonogram::NonogramScene::Find();
            return p.screen && p.screen != before && p.board && p.board->IsBuilt() && p.screen->Board() &&
                   p.screen->Board()->IsTimerRunning() &&
                   !Engine::SceneManager::IsSceneLoaded("LoadingSceneTransition");
        },
        900);
    if (!opened) return {};
    Engine::Testing::StepFrames(runtime, 30);
    return Quintara::Nonogram::NonogramScene::Find();
}

// A first start, which ends in the tutorial package; the player finishes the package, so that the
// next start lands on the map.
void FinishTheTutorialPackage(const fs::path& data) {
    WatchedBoot(data, [&](Engine::Runtime& runtime, Engine::UiSystem&) {
        auto classic = GameServices::GetService<IClassicCampaignProgression>();
        auto database = GameServices::GetService<Quintara::Persistence::IDatabase>();
        ASSERT_TRUE(classic && database);
        auto tutorial = classic->GetPackageResourcesProvider("First_Steps");
        ASSERT_TRUE(tutorial && tutorial->PackageConfig());
        for (const auto& id : tutorial->PackageConfig()->LevelIds) {
            Quintara::Persistence::LevelProgressDao::ForceCompletion(*database,
                                                                     Quintara::Campaign::CampaignType::Classic, id);
            classic->MarkLevelAsCompleted(id, "First_Steps");
        }
        runtime.Step(Engine::Testing::kFrame);
    });
}

fs::path ShotFolder(const Engine::Testing::TempDir& fallback) {
    const char* shots = std::getenv("QUINTARA_SCREENSHOT_DIR");
    return shots ? fs::path(shots) : fallback.Path();
}

// The desktop's safe area (the whole screen) again when the test ends, however it ends.
struct SafeAreaReset {
    ~SafeAreaReset() { Engine::Screen::SetSafeArea(std::nullopt); }
};

TEST(WindowResizeBootTest, TheMapAndALevelFollowEveryWindowSize) {
    const SafeAreaReset reset;
    Engine::Testing::TempDir data, pictures;
    const fs::path out = ShotFolder(pictures);
    FinishTheTutorialPackage(data.Path());
    WatchedBoot<Engine::SdlRenderer>(data.Path(), [&](Engine::Runtime& runtime, Engine::UiSystem& ui) {
        ASSERT_TRUE(Quintara::Map::MapScenes::Find());
        for (const auto& size : kSizes) {
            SCOPED_TRACE("map at " + size.Name());
            Resize(runtime, size);
            for (const auto& fault : LayoutFaults()) ADD_FAILURE() << fault;
            ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
                return out / ("resize-map-" + size.Name() + "-" + language + ".png");
            });
        }
        Resize(runtime, {540, 960});
        auto package = BootHarness::LoadClassicPackage(runtime, "Master");
        ASSERT_TRUE(package.package && package.package->PackageConfig());
        const auto levelId = package.package->PackageConfig()->LevelIds.front();
        auto open = package.package->GoToLevelScene(levelId, package.campaign);
        auto parts = BootHarness::WaitForLevel(runtime, levelId);
        ASSERT_TRUE(parts.board && parts.board->IsBuilt());
        // The hard level's powerup offer is declined, and a cell painted: the level opens again
        // with its saved board and without the offer.
        Engine::Testing::StepFrames(runtime, 60);
        if (auto* close = FindObject("CloseButton")) BootHarness::Click(runtime, ui, *close);
        Engine::Testing::StepFrames(runtime, 60);
        const auto runs = BootHarness::RowRuns(*parts.screen->Board()->LevelConfig());
        ASSERT_FALSE(runs.empty());
        const auto [row, first, last] = runs.front();
        BootHarness::MouseDrag(runtime, ui, parts, {first, row}, {first, row});
        for (const auto& size : kSizes) {
            SCOPED_TRACE("level at " + size.Name());
            Resize(runtime, size);
            parts = Quintara::Nonogram::NonogramScene::Find();
            for (const auto& fault : LayoutFaults()) ADD_FAILURE() << fault;
            for (const auto& fault : BoardFaults(parts)) ADD_FAILURE() << fault;
            ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
                return out / ("resize-level-" + size.Name() + "-" + language + ".png");
            });
            // The same level opened at this size is laid out as the resized one.
            const auto resized = LevelLayout(parts);
            parts = Reopen(runtime, package, levelId);
            ASSERT_TRUE(parts.board && parts.board->IsBuilt()) << "the level did not open again";
            const auto fresh = LevelLayout(parts);
            ASSERT_EQ(resized.size(), fresh.size());
            for (const auto& [name, rect] : fresh) {
                const auto& other = resized.at(name);
                EXPECT_TRUE(std::abs(rect.x - other.x) < 1 && std::abs(rect.y - other.y) < 1 &&
                            std::abs(rect.width - other.width) < 1 && std::abs(rect.height - other.height) < 1)
                    << name << ": resized " << Describe(other) << ", opened at the size " << Describe(rect);
            }
        }
        // A 10x10 board at a phone's size: the card fills the area's width, its corners clear of the
        // powerup button.
        Resize(runtime, {540, 960});
        auto medium = BootHarness::LoadClassicPackage(runtime, "Medium");
        ASSERT_TRUE(medium.package && medium.package->PackageConfig());
        const auto mediumId = medium.package->PackageConfig()->LevelIds.front();
        parts = Reopen(runtime, medium, mediumId);
        ASSERT_TRUE(parts.board && parts.board->IsBuilt()) << "the 10x10 level did not open";
        ASSERT_EQ(parts.screen->Board()->LevelConfig()->Width(), 10);
        if (auto* close = FindObject("CloseButton")) BootHarness::Click(runtime, ui, *close);
        Engine::Testing::StepFrames(runtime, 60);
        for (const auto& fault : LayoutFaults()) ADD_FAILURE() << fault;
        for (const auto& fault : BoardFaults(parts)) ADD_FAILURE() << fault;
        ShootInEachLanguage(runtime, ui, [&](const std::string& language) {
            return out / ("resize-level-10x10-" + language + ".png");
        });
    });
}

}  // namespace
