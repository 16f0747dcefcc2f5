#pragma once
#include "nonogram/levels/BaseLevelConfig.h"

namespace Quintara::Nonogram {

// A level whose clues are computed from its solution.
class ClassicLevelConfig : public BaseLevelConfig {};

}  // namespace Quintara::Nonogram
