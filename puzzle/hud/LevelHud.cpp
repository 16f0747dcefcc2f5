#include "puzzle/hud/LevelHud.h"

namespace Quintara::Nonogram {

void LevelHud::Build(Engine::GameObject& /*canvasRoot*/, NonogramGraphics& /*screen*/) {}

}  // namespace Quintara::Nonogram
