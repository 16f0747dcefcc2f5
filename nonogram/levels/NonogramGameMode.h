#pragma once
#include "nonogram/board/NonogramBoardType.h"

namespace Quintara::Nonogram {

enum class NonogramGameMode { Default = 0, Erase = 1 };

struct NonogramGameModeExtension {
    // Painted for the erase mode, Black for every other value.
    static NonogramBoardType BoardType(NonogramGameMode mode) {
        return mode == NonogramGameMode::Erase ? NonogramBoardType::Painted : NonogramBoardType::Black;
    }
};

}  // namespace Quintara::Nonogram
