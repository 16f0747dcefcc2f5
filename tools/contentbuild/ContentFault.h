#pragma once
#include <string>

namespace Quintara::ContentBuild {

// One reason the content cannot be built, as the author needs it to find the spot.
struct ContentFault {
    std::string File;     // '/'-separated, relative to the content folder; empty for the folder itself
    int Line = 0;         // 1-based line of File; 0 when the fault is not of one line
    std::string Level;    // the level's id when the fault is a level's; may be empty
    std::string Problem;  // one sentence

    // "<file>:<line>: level '<level>': <problem>", leaving out what is not known.
    std::string ToString() const;
    friend bool operator==(const ContentFault&, const ContentFault&) = default;
};

}  // namespace Quintara::ContentBuild
