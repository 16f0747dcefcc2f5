#pragma once

namespace Quintara::Nonogram {

// The tool a move is made with: the pencil toggles paint, the cross toggles crosses.
enum class NonogramToolButtons { Pencil = 0, Cross = 1 };

}  // namespace Quintara::Nonogram
