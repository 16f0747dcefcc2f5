#pragma once

namespace Quintara::Nonogram {

enum class DefeatResolution { Unresolved = 0, Continue = 1, Restart = 2 };

}  // namespace Quintara::Nonogram
