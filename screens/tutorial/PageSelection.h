#pragma once

namespace Quintara::Tutorial {

// The page a step leads to among `count` pages, wrapping both ways; 0 when there are none.
inline int StepPage(int index, int step, int count) {
    if (count <= 0) return 0;
    const int next = (index + step) % count;
    return next < 0 ? next + count : next;
}

}  // namespace Quintara::Tutorial
