/*
 * Difficulty grades of a level; level files may also give their numbers.
 */
#pragma once

namespace Quintara::Nonogram {

enum class Difficulty { Easy = 0, Hard = 1 };

}  // namespace Quintara::Nonogram
