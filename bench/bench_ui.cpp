// One frame of a 40x40 board screen: 1,600 cell images in a grid and 80 clue labels, drawn by
// the off-screen renderer. "Changed" frames recolour a cell and rewrite a clue; "idle" frames
// change nothing, so layout keeps every rectangle and the last frame stays on screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

constexpr int kSize = 40;

// Member order matters: ui holds on to renderer, so it is built after it and destroyed before it.
// The vectors keep plain pointers to components and do not own them.
struct BoardScreen {
    Engine::Runtime runtime;
    Engine::SdlRenderer renderer{{"bench", 540, 960, true}};
    Engine::UiSystem ui{renderer};
    std::vector<Engine::Image*> cells;
    std::vector<Engine::Text*> clues;

    BoardScreen() {
        ui.Attach(runtime);
        auto* root = Engine::GameObject::Create("Canvas");
        root->AddComponent<Engine::Canvas>();
        // Both anchors and the pivot sit at {0, 0}, so x and y place an object's own origin corner
        // relative to its parent's, and w and h are its full size.
        auto place = [](const char* name, Engine::GameObject* parent, float x, float y, float w, float h) {
            auto* o = Engine::GameObject::Create(name, parent);
            o->rectTransform.anchorMin = o->rectTransform.anchorMax = o->rectTransform.pivot = {0, 0};
            o->rectTransform.anchoredPosition = {x, y};
            o->rectTransform.sizeDelta = {w, h};
            return o;
        };
        // The grid: 40 x 22 units a cell, under the column clues and right of the row clues.
        auto* grid = place("Grid", root, 170, 300, kSize * 22.0f, kSize * 22.0f);
        // A 21-unit cell and a 1-unit gap make the 22-unit step. A row takes 40 * 21 + 39 = 879 of
        // the 880 units available.
        auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
        layout->cellSize = {21, 21};
        layout->spacing = {1, 1};
        layout->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
        layout->constraintCount = kSize;
        for (int i = 0; i < kSize * kSize; ++i) {
            auto* image = Engine::GameObject::Create("Cell", grid)->AddComponent<Engine::Image>();
            // Dark cells are those whose index is a multiple of 3. As a row has 40 cells and 40 %
            // 3 is 1, the pattern shifts by one on each row and forms diagonals.
            image->color = (i * 7) % 3 == 0 ? Engine::Color(0.1f, 0.1f, 0.1f) : Engine::Color(0.9f, 0.9f, 0.9f);
            cells.push_back(image);
        }
        // The column clues start at y = 300 + 880 = 1180, where the grid ends, and share its x and
        // width so that labels line up with columns.
        auto* columns = place("ColumnClues", root, 170, 300 + kSize * 22.0f, kSize * 22.0f, 200);
        auto* columnLayout = columns->AddComponent<Engine::HorizontalLayoutGroup>();
        columnLayout->childControlWidth = columnLayout->childControlHeight = true;
        auto* rows = place("RowClues", root, 0, 300, 170, kSize * 22.0f);
        auto* rowLayout = rows->AddComponent<Engine::VerticalLayoutGroup>();
        rowLayout->childControlWidth = rowLayout->childControlHeight = true;
        // Indexes 0 to 39 are column clues and 40 to 79 row clues. Index 10, for example, reads "2
        // 3".
        for (int i = 0; i < 2 * kSize; ++i) {
            auto* text = Engine::GameObject::Create("Clue", i < kSize ? columns : rows)->AddComponent<Engine::Text>();
            text->text = std::to_string(i % 9 + 1) + " " + std::to_string(i % 4 + 1);
            text->fontSize = 16;
            text->alignment = Engine::TextAnchor::MiddleCenter;
            clues.push_back(text);
        }
        // Two frames run before the constructor returns, which keeps the work of the first frames
        // out of the measured loop.
        runtime.Step(1.0 / 60.0);
        runtime.Step(1.0 / 60.0);
    }
};

// Runs frames and reports the mean update, layout and draw time of one frame in microseconds.
void RunFrames(benchmark::State& state, bool change) {
    Engine::Debug::SetEcho(false);
    BoardScreen screen;
    double update = 0, layout = 0, draw = 0;
    long frames = 0, drawn = 0, rects = 0;
    int turn = 0;
    for (auto _ : state) {
        // The clock starts before the edits, so changing the cell and the clue counts towards the
        // update time.
        const auto start = std::chrono::steady_clock::now();
        if (change) {
            ++turn;
            // 37 shares no factor with 1,600, so 1,600 turns reach every cell once in a scattered
            // order. Turn 5 recolours cell 185 with red 0.1 and sets clue 5 to "6 0".
            screen.cells[(turn * 37) % screen.cells.size()]->color = Engine::Color(turn % 2 ? 0.1f : 0.9f, 0.5f, 0.5f);
            screen.clues[turn % screen.clues.size()]->text =
                std::to_string(turn % 9 + 1) + " " + std::to_string(turn % 5);
        }
        screen.runtime.Step(1.0 / 60.0);
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto& stats = screen.ui.LastFrameStats();
        layout += stats.layoutSeconds;
        draw += stats.drawSeconds;
        // Update is what remains of the frame once layout and drawing are taken out: a 500 µs
        // frame with 120 of layout and 300 of drawing leaves 80. The stats must be read after
        // Step, to match the frame just timed.
        update += total - stats.layoutSeconds - stats.drawSeconds;
        drawn += stats.drawn ? 1 : 0;
        for (const auto* c : Engine::Canvas::ActiveCanvases()) rects += c->LastLayoutStats().rectsComputed;
        ++frames;
    }
    // Turns a sum of seconds into mean microseconds per frame: 0.5 s over 1,000 frames gives 0.5 *
    // 1,000 = 500.
    const double us = 1e6 / static_cast<double>(frames);
    state.counters["update_us"] = update * us;
    state.counters["layout_us"] = layout * us;
    state.counters["draw_us"] = draw * us;
    // The cast prevents integer division, which would turn 3 drawn frames out of 4 into 0 instead
    // of 0.75.
    state.counters["frames_drawn"] = static_cast<double>(drawn) / frames;
    state.counters["rects_per_frame"] = static_cast<double>(rects) / frames;
}

// Both variants build their own BoardScreen and differ only in the flag, so the gap between them
// is the cost of one recoloured cell and one rewritten clue.
void BM_BoardFrameChanged(benchmark::State& state) { RunFrames(state, true); }
void BM_BoardFrameIdle(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_BoardFrameChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
