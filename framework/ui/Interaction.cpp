/*
 * Follows one pointer until release in a routine run by the caller's behaviour, updating position
 * and duration and reporting through the two callbacks. Starting to follow sets the shared flag in
 * KVInteractionLib, which refuses new touch interactions until the routine clears it.
 */
#include "framework/ui/Interaction.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "framework/ui/KVInteractionLib.h"

namespace KVKit {
namespace {

// The first finger that has not been lifted, if any.
const Engine::Touch* FirstTouch() {
    const auto* input = KVInteractionLib::Input();
    if (!input) return nullptr;
    for (const auto& t : input->Touches())
        if (t.phase != Engine::TouchPhase::Ended) return &t;
    return nullptr;
}

}  // namespace

Interaction::Interaction(Engine::Vector2 position_, InteractionType type_, Engine::Touch touch_)
    : position(position_), initialPosition(position_), type(type_), touch(touch_) {}

bool Interaction::tap() const {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    if (w <= 0.0f || h <= 0.0f) return false;
    // Each axis is a fraction of its own screen side. With the threshold at 0.01 on a 1000 x 2000
    // screen, 5 pixels across is a tap and 12 is not. Only the current position counts, so a
    // pointer that wanders off and comes back is still a tap.
    return std::fabs(position.y - initialPosition.y) / h < tapThreshold &&
           std::fabs(position.x - initialPosition.x) / w < tapThreshold;
}

void Interaction::MonitorTouch(Engine::Behaviour& mb, InteractionCallback moved, InteractionCallback ended) {
    KVInteractionLib::singleInteractionInCourse = true;
    mb.StartRoutine(Follow(this, std::move(moved), std::move(ended)));
}

Engine::Routine Interaction::Follow(Interaction* self, InteractionCallback moved, InteractionCallback ended) {
    if (self->type == InteractionType::touch) {
        // The start is taken again from live input, so tap() measures from where following began,
        // not from the position given to the constructor.
        if (const auto* first = FirstTouch()) self->initialPosition = first->position;
        while (const auto* first = FirstTouch()) {
            self->position = first->position;
            if (moved) moved(*self);
            co_await Engine::WaitForSeconds(Engine::Time::deltaTime);
            self->_duration += Engine::Time::deltaTime;
        }
        if (ended) ended(*self);
        KVInteractionLib::singleInteractionInCourse = false;
    } else {
        self->initialPosition = KVInteractionLib::MousePosition();
        while (KVInteractionLib::MouseHeld()) {
            self->position = KVInteractionLib::MousePosition();
            if (moved) moved(*self);
            co_await Engine::WaitForSeconds(Engine::Time::deltaTime);
            self->_duration += Engine::Time::deltaTime;
        }
        // Cleared before the callback here, whereas a touch clears it after its callback.
        KVInteractionLib::singleInteractionInCourse = false;
        if (ended) ended(*self);
    }
}

}  // namespace KVKit
