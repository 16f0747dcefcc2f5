/*
 * Holds the strip's position, selection and current state, and announces the last two as signals.
 * Update runs the current state, which reads touches through ReadInput, moves Offset and may
 * replace itself through SetScrollerState. Until that method is first called there is no state:
 * Update moves nothing and CurrentState answers Released.
 */
#include "screens/special/ScrollerControl.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "screens/special/ScrollerSelectionChangedSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Special {

namespace {

void Dispatch(const GameSignals::Signal& signal) {
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(signal);
}

}  // namespace

ScrollerControl::ScrollerControl(Engine::GameObject* scrollContainer) : scrollContainer_(scrollContainer) {}

ScrollerControl::~ScrollerControl() = default;

void ScrollerControl::SetSelectedIndex(int index) {
    selectedIndex = blockCount > 0 ? std::clamp(index, 0, blockCount - 1) : 0;
    ScrollerSelectionChangedSignal signal;
    signal.SelectedIndex = selectedIndex;
    Dispatch(signal);
}

void ScrollerControl::SetBlockCount(int count) {
    blockCount = std::max(0, count);
    // A smaller count pulls the selection in: going from 5 cards to 3 turns index 4 into 2.
    SetSelectedIndex(selectedIndex);
}

ScrollerControl::StateName ScrollerControl::CurrentState() const {
    return dynamic_cast<const ScrollerStatePressed*>(scrollState.get()) ? StateName::Pressed : StateName::Released;
}

void ScrollerControl::Update(float deltaTime) {
    retiredState_.reset();
    if (scrollState) scrollState->Update(deltaTime);
}

void ScrollerControl::SetScrollerState(StateName name) {
    // OnStop runs while the old state is still installed. When a drag ends, the selection is
    // therefore announced before the state change, and its listeners still see Pressed.
    if (scrollState) scrollState->OnStop();
    retiredState_ = std::move(scrollState);
    if (name == StateName::Pressed)
        scrollState = std::make_unique<ScrollerStatePressed>(*this);
    else
        scrollState = std::make_unique<ScrollerStateReleased>(*this);
    scrollState->OnStart();
    ScrollerStateChangedSignal signal;
    signal.State = name;
    Dispatch(signal);
}

void ScrollerControl::SelectNext() {
    if (CurrentState() == StateName::Released) SetSelectedIndex(selectedIndex + 1);
}

void ScrollerControl::SelectPrevious() {
    if (CurrentState() == StateName::Released) SetSelectedIndex(selectedIndex - 1);
}

ScrollerControl::Input ScrollerControl::ReadInput() const {
    if (input_) return input_();
    Input input;
    if (auto* ui = Engine::UiSystem::Current()) input.touches = ui->Input().Touches();
    // A canvas scale of 0.5 gives 768 * 0.5 = 384 pixels a card, so a 96-pixel drag moves the
    // strip a quarter of a card. Without a strip or canvas the default width stays.
    if (auto* strip = scrollContainer_.Get())
        if (const auto* canvas = Engine::Canvas::Of(*strip)) input.pixelsPerCard = blockWidth_ * canvas->ScaleFactor();
    return input;
}

}  // namespace Quintara::Special
