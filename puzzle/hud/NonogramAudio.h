#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/audio/SoundComponent.h"
#include "nonogram/board/NonogramCellState.h"

namespace Quintara::Nonogram {

// The cell sounds of the level screen. The board view calls PlayCellSFX once per cell change it
// shows.
class NonogramAudio : public Engine::Behaviour {
public:
    static constexpr const char* CellPencilSound = "snd_cell_pencil";
    static constexpr const char* CellCrossSound = "snd_cell_cross";
    static constexpr const char* CellCleanSound = "snd_cell_clean";
    static constexpr const char* PaintedByPowerupNotice = "TODO: Implement PaintedByPowerup SFX later.";
    static constexpr const char* CrossedByPowerupNotice = "TODO: Implement CrossedByPowerup SFX later.";

    // Scene-supplied sound components.
    Engine::Ref<Audio::SoundComponent> CellPencilSFX;
    Engine::Ref<Audio::SoundComponent> CellCrossSFX;
    Engine::Ref<Audio::SoundComponent> CellCleanSFX;

    void PlayCellSFX(NonogramCellState toState);

    // Adds the three sound components, with the game's cell sounds, to this object.
    void AddDefaultSounds();
};

}  // namespace Quintara::Nonogram
