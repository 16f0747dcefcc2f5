// The cost of the frame loop itself: one frame with many behaviours that do nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace {

class Idle : public Engine::Behaviour {
protected:
    void Update() override {}
};

void BM_EmptyFrame(benchmark::State& state) {
    Engine::Debug::SetEcho(false);
    Engine::Runtime runtime;
    Engine::NullRenderer renderer{540, 960};
    Engine::UiSystem ui{renderer};
    ui.Attach(runtime);
    Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();  // an empty UI is drawn each frame
    for (int i = 0; i < 1000; ++i) Engine::GameObject::Create("Idle")->AddComponent<Idle>();
    runtime.Step(1.0 / 60.0);  // Awake, OnEnable and Start happen outside the measure
    for (auto _ : state) runtime.Step(1.0 / 60.0);
    state.counters["behaviours"] = runtime.LiveBehaviourCount();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
