/*
 * Turns a cell's new state into a sound, by way of three sound components that AddDefaultSounds
 * creates on the same object and PlayCellSFX picks from. Until a slot is filled, its state is
 * simply silent.
 */
#include "puzzle/hud/NonogramAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"

namespace Quintara::Nonogram {

void NonogramAudio::PlayCellSFX(NonogramCellState toState) {
    switch (toState) {
        case NonogramCellState::Blank:
            // Index 0 is the only entry AddDefaultSounds gives a component, since each gets a list
            // of one name.
            if (CellCleanSFX) CellCleanSFX->PlayAudio(0);
            break;
        case NonogramCellState::Painted:
            if (CellPencilSFX) CellPencilSFX->PlayAudio(0);
            break;
        case NonogramCellState::Crossed:
            if (CellCrossSFX) CellCrossSFX->PlayAudio(0);
            break;
        case NonogramCellState::PaintedByPowerup:
            Engine::Debug::Log(PaintedByPowerupNotice);
            break;
        case NonogramCellState::CrossedByPowerup:
            Engine::Debug::Log(CrossedByPowerupNotice);
            break;
    }
}

void NonogramAudio::AddDefaultSounds() {
    // Each call adds another component, so running AddDefaultSounds twice leaves the first three
    // on the object while the slots point to the new ones.
    auto add = [this](const char* soundName) {
        auto* sound = gameObject()->AddComponent<Audio::SoundComponent>();
        sound->soundNames = {{soundName}};
        sound->additively = true;
        return Engine::Ref<Audio::SoundComponent>(sound);
    };
    CellPencilSFX = add(CellPencilSound);
    CellCrossSFX = add(CellCrossSound);
    CellCleanSFX = add(CellCleanSound);
}

}  // namespace Quintara::Nonogram
