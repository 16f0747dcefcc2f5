/*
 * Draws a game canvas off screen with debug panels over it, then checks the resulting pixels and
 * which side receives a press. The fixture chains three objects: a 540 by 960 renderer, the
 * overlay built on it, and the UI system that draws through the overlay. Tests set the mouse
 * members and run a frame, and the overlay's input override copies them into ImGui. Click moves
 * only this panel mouse, while Tap also injects a pointer into the game's input. Screenshots go
 * through a PNG file and are read back as pixels for counting colours.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "framework/debug/DebugOverlay.h"
#include "framework/debug/testsupport/DebugPanelFixture.h"
#include "framework/log/LogManagement.h"

namespace {

using KVKit::LogManagement;
using KVKit::SourceTypes;

// A PNG read back as 0xAARRGGBB pixels.
Engine::PixelBuffer LoadPng(const std::filesystem::path& file) {
    Engine::PixelBuffer frame;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    // If loading or conversion fails, the buffer is returned as constructed, with no pixels copied
    // in.
    if (!loaded) return frame;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return frame;
    frame.width = argb->w;
    frame.height = argb->h;
    frame.pixels.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and can be larger than four times the width, so rows are located
        // by pitch and copied one at a time rather than as a single block.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_FreeSurface(argb);
    return frame;
}

int CountIn(const Engine::PixelBuffer& frame, int x0, int y0, int x1, int y1,
            const std::function<bool(int, int, int)>& test) {
    // The right and bottom bounds are excluded, so passing y and y + 1 counts a single row. Alpha
    // is not handed to the test.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = frame.At(x, y);
            if (test((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) ++count;
        }
    return count;
}

// The game's canvas (one full-screen image) drawn off screen by the UI system through the overlay.
class DebugOverlayTest : public DebugPanelFixture {
protected:
    void SetUp() override {
        DebugPanelFixture::SetUp();
        // The order matters: the overlay takes the renderer, and the UI system takes the overlay
        // as its renderer. Only then can the overlay be attached to the UI system.
        renderer = std::make_unique<Engine::SdlRenderer>(Engine::SdlRendererOptions{"overlay", 540, 960, true});
        overlay = std::make_unique<KVKit::DebugOverlay>(*renderer);
        ui = std::make_unique<Engine::UiSystem>(*overlay);
        ui->Attach(runtime);
        overlay->Attach(*ui);
        root = Engine::GameObject::Create("GameCanvas");
        root->AddComponent<Engine::Canvas>();
        auto* background = Engine::GameObject::Create("Background", root);
        background->rectTransform.anchorMin = {0, 0};
        background->rectTransform.anchorMax = {1, 1};
        background->AddComponent<Engine::Image>()->color = Engine::ColorFromBytes(0, 120, 40);
        // The lambda reads the members when it is called, so a test changes the input by assigning
        // them before a Frame().
        overlay->inputOverride = [this](ImGuiIO& io) {
            io.MousePos = mouse;
            io.MouseDown[0] = mouseDown;
        };
        // With a frozen clock every press lasts 0 s, so a click on the debug button counts as
        // short and toggles the panel instead of hiding it.
        KVKit::KVDebugUI::LocalTimeOfDay = [] { return 1000.0; };
    }
    void TearDown() override {
        // The canvas goes first, while the UI system, overlay and renderer still exist; those
        // members are destroyed only after TearDown.
        Engine::Destroy(root);
        DebugPanelFixture::TearDown();
    }

    Engine::PixelBuffer Screenshot(const std::string& name) {
        const auto file = dir / name;
        // The request is served by the next frame, so the file can be read only after Frame().
        overlay->RequestScreenshot(file);
        Frame();
        EXPECT_TRUE(overlay->ScreenshotWritten());
        // When set, the variable names a directory that also receives a copy of the PNG. It must
        // already exist, or copy_file throws.
        if (const char* keep = std::getenv("QUINTARA_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return LoadPng(file);
    }
    void Click(ImVec2 at) {
        // Hover, press and release each get their own frame, because ImGui recognises a click from
        // the change in button state between frames.
        mouse = at;
        mouseDown = false;
        Frame();
        mouseDown = true;
        Frame();
        mouseDown = false;
        Frame();
    }
    // A tap that both the panels and the game's UI see at the same window pixel. A mouse hovers
    // there for a frame first; a finger lands with no hover before it.
    void Tap(Engine::Vector2 at, std::int64_t pointerId) {
        const bool isMouse = pointerId == Engine::InputSystem::kMousePointerId;
        mouse = isMouse ? ImVec2(at.x, at.y) : ImVec2(-1, -1);
        mouseDown = false;
        if (isMouse) Frame();
        // The game side and the panel side both get the press before the same frame and the
        // release before the next, so a test can tell which of them acted on it.
        ui->Input().InjectPointerDown(at, pointerId);
        mouse = ImVec2(at.x, at.y);
        mouseDown = true;
        Frame();
        ui->Input().InjectPointerUp(at, pointerId);
        mouseDown = false;
        Frame();
    }

    // The background colour (0, 120, 40) as an opaque 0xAARRGGBB value: 120 is 0x78 and 40 is
    // 0x28.
    static constexpr std::uint32_t kGame = 0xFF007828;
    // Members are destroyed in reverse order, so the UI system goes before the overlay it draws
    // through, and the overlay before its renderer. Keep this declaration order.
    std::unique_ptr<Engine::SdlRenderer> renderer;
    std::unique_ptr<KVKit::DebugOverlay> overlay;
    std::unique_ptr<Engine::UiSystem> ui;
    Engine::GameObject* root = nullptr;
    ImVec2 mouse{-1, -1};
    bool mouseDown = false;
};

TEST_F(DebugOverlayTest, PanelOpensFromItsButtonAndShowsTheLastRecordsOverTheGameCanvas) {
    LogManagement::Log("Board", "painted cell 3,4", SourceTypes::Game);
    LogManagement::LogError("KVApp", "save failed");
    auto* panel = MakeCanvas();
    ASSERT_NE(panel, nullptr);

    const auto closed = Screenshot("overlay-closed.png");
    ASSERT_EQ(closed.width, 540);
    EXPECT_EQ(closed.At(270, 300), kGame) << "only the small button shows while the panel is closed";
    EXPECT_NE(closed.At(530, 950), kGame) << "the debug button sits in the bottom-right corner";

    Click(ImVec2(510, 942));
    ASSERT_TRUE(panel->panelOpen);
    const auto open = Screenshot("overlay-open.png");
    EXPECT_EQ(open.At(270, 900), kGame) << "the game canvas shows below the panel";
    // The panel is expected to span x 8 to 532 and y 64 to 640, which is why y 900 above still
    // shows the game.
    const int panelTop = 64, panelBottom = 64 + 576;
    // The area holds 524 * 576 = 301,824 pixels, so fewer than 100 of background colour means it
    // is almost wholly covered.
    EXPECT_LT(
        CountIn(open, 8, panelTop, 532, panelBottom, [](int r, int g, int b) { return r == 0 && g == 120 && b == 40; }),
        100)
        << "the panel covers the canvas";
    // The colour tests are ranges, since the smoothed edges of letters blend with what is behind
    // them.
    const int red =
        CountIn(open, 8, panelTop, 532, panelBottom, [](int r, int g, int b) { return r > 200 && g < 90 && b < 90; });
    const int white =
        CountIn(open, 8, panelTop, 532, panelBottom, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    EXPECT_GT(red, 40) << "the error line in its level colour";
    EXPECT_GT(white, 40) << "the verbose line in white";
    // Newest first: the error line sits above the earlier verbose line (rows start below the page buttons).
    auto firstRow = [&open](const std::function<bool(int, int, int)>& test) {
        // Scans downward one pixel row at a time from 52 pixels below the panel's top, and gives
        // -1 when no row matches.
        for (int y = 64 + 52; y < 64 + 576; ++y)
            if (CountIn(open, 8, y, 532, y + 1, test) > 0) return y;
        return -1;
    };
    const int redRow = firstRow([](int r, int g, int b) { return r > 200 && g < 90 && b < 90; });
    const int whiteRow = firstRow([](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    // Needed beside the next check: a missing red line gives -1, which would pass as less than
    // whiteRow.
    EXPECT_GE(redRow, 0);
    EXPECT_LT(redRow, whiteRow);

    // The config page shows the level buttons in their colours: all yellow at the Verbose level.
    panel->OnPressConfigLogs();
    const auto config = Screenshot("overlay-config.png");
    EXPECT_GT(CountIn(config, 8, panelTop, 532, panelBottom,
                      [](int r, int g, int b) { return r == 255 && g == 228 && b == 85; }),
              500);

    // Hiding the canvas with a long press takes every panel off the screen.
    double now = 1000.0;
    // The clock now follows a local variable. The press is seen at 1000 and the release at 1003, a
    // hold of 3 s against the 2 s of HIDE_PRESS_TIME.
    KVKit::KVDebugUI::LocalTimeOfDay = [&now] { return now; };
    mouse = ImVec2(510, 942);
    mouseDown = true;
    Frame();
    now = 1003.0;
    mouseDown = false;
    Frame();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    const auto hidden = Screenshot("overlay-hidden.png");
    // Covers the whole window, so the debug button must be gone as well as the panel.
    EXPECT_EQ(CountIn(hidden, 0, 0, 540, 960, [](int r, int g, int b) { return !(r == 0 && g == 120 && b == 40); }), 0);
}

TEST_F(DebugOverlayTest, PanelsRepaintEveryFrameWhileShownAndUnchangedFramesAreSkippedWithoutThem) {
    // The first frame may still have the new canvas to draw, so the statistics are read after a
    // second, unchanged one.
    Frame();
    Frame();
    EXPECT_FALSE(ui->LastFrameStats().drawn) << "nothing changed and no panel is shown";

    int paints = 0;
    const int token = KVKit::DebugOverlay::AddPanel([&paints] {
        ++paints;
        ImGui::Begin("Counter");
        ImGui::Text("%d", paints);
        ImGui::End();
    });
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(paints, 3) << "the game did not change, the panel still repaints";
    EXPECT_TRUE(ui->LastFrameStats().drawn);

    KVKit::DebugOverlay::RemovePanel(token);
    // Again two frames: the first may redraw to take the removed panel off the screen, and the
    // second must be skipped.
    Frame();
    Frame();
    EXPECT_FALSE(ui->LastFrameStats().drawn);
    EXPECT_EQ(paints, 3);
}

TEST_F(DebugOverlayTest, TapsOnTheOpenPanelDoNotReachTheGameButtonUnderIt) {
    auto* target = Engine::GameObject::Create("GameButton", root);
    // Stretched over the full window, the button lies under every tapped point, so a missing click
    // means that the panels took the tap.
    target->rectTransform.anchorMin = {0, 0};
    target->rectTransform.anchorMax = {1, 1};
    target->AddComponent<Engine::Image>()->color = Engine::ColorFromBytes(0, 120, 40);
    int clicks = 0;
    auto sub = target->AddComponent<Engine::Button>()->onClick.Subscribe([&clicks] { ++clicks; });
    auto* panel = MakeCanvas();
    ASSERT_NE(panel, nullptr);
    Click(ImVec2(510, 942));
    ASSERT_TRUE(panel->panelOpen);

    constexpr std::int64_t kMouse = Engine::InputSystem::kMousePointerId;
    struct Case {
        const char* name;
        Engine::Vector2 at;
        std::int64_t pointerId;
        int clicks;  // game clicks it causes
    };
    // The id 4 differs from the mouse id, so Tap treats it as a finger and runs no hover frame. A
    // y of 300 is inside the panel's 64 to 640 span, and 900 is below it.
    const Case cases[] = {
        {"mouse on the panel", {270, 300}, kMouse, 0},        {"finger on the panel", {270, 300}, 4, 0},
        {"mouse on the debug button", {510, 942}, kMouse, 0}, {"mouse below the panel", {270, 900}, kMouse, 1},
        {"finger below the panel", {270, 900}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The debug button's tap toggles the panel; reopen it so every case starts open.
        if (!panel->panelOpen) Click(ImVec2(510, 942));
        ASSERT_TRUE(panel->panelOpen);
        clicks = 0;
        Tap(c.at, c.pointerId);
        EXPECT_EQ(clicks, c.clicks);
    }

    // Closed, the panel no longer covers that spot.
    if (panel->panelOpen) Click(ImVec2(510, 942));
    ASSERT_FALSE(panel->panelOpen);
    clicks = 0;
    // The same point gave no game click while the panel was open, so it is the open panel that
    // blocks input and not the overlay as such.
    Tap({270, 300}, kMouse);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
