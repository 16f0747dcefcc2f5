/*
 * Supplies the pointer state that Interaction polls while following. The mouse state is rebuilt
 * from the UI system's pointer samples on demand and kept between frames, while touches are read
 * straight from the input system.
 */
#include "framework/ui/KVInteractionLib.h"

#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"

namespace KVKit {
namespace {

struct MouseState {
    bool held = false;
    Engine::Vector2 position;
    int frame = -1;
};

// Brings the mouse state up to date with the samples of the current frame.
MouseState& Mouse() {
    static MouseState state;
    const auto* input = KVInteractionLib::Input();
    if (!input) return state;
    // However many callers ask within a frame, its samples are applied once; frame starts at -1 so
    // the first call reads them.
    if (state.frame == Engine::Time::frameCount) return state;
    state.frame = Engine::Time::frameCount;
    for (const auto& sample : input->PointerSamples()) {
        if (sample.pointerId != Engine::InputSystem::kMousePointerId) continue;
        state.position = sample.screenPosition;
        // Samples apply in order and the last one wins, so a press and release within one frame
        // leave held false.
        if (sample.action == Engine::PointerAction::Down) state.held = true;
        if (sample.action == Engine::PointerAction::Up) state.held = false;
    }
    return state;
}

}  // namespace

const Engine::InputSystem* KVInteractionLib::Input() {
    auto* ui = Engine::UiSystem::Current();
    return ui ? &ui->Input() : nullptr;
}

bool KVInteractionLib::MouseHeld() { return Mouse().held; }

Engine::Vector2 KVInteractionLib::MousePosition() { return Mouse().position; }

std::optional<Interaction> KVInteractionLib::GetSingleTouchInteraction() {
    const auto* input = Input();
    if (!input || input->TouchCount() == 0 || singleInteractionInCourse) return std::nullopt;
    const auto& touch = input->GetTouch(0);
    return Interaction(touch.position, InteractionType::touch, touch);
}

}  // namespace KVKit
