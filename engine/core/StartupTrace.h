#pragma once
#include <cstdint>
#include <string_view>

namespace Engine {

// Marks of the start-up on the monotonic clock (CLOCK_MONOTONIC), for the start-up measure in
// bench/: each mark is written to the engine log and, when the environment variable
// QUINTARA_STARTUP_TRACE names a file, appended to it as a line "<nanoseconds> <name>[ <value>]",
// so a measure that took the clock before starting the process reads its own times off it (the
// console of a release build is silent). Only a regular file is written to (created when missing);
// anything else (a FIFO, a device, a folder) is refused with one warning, never waited on.
class StartupTrace {
public:
    static constexpr const char* kEnvironmentVariable = "QUINTARA_STARTUP_TRACE";

    // The marks the measure reads.
    static constexpr const char* kFirstFrame = "first-frame";
    static constexpr const char* kBootScreen = "boot-screen";  // the first scene's first frame
    static constexpr const char* kMapInteractive = "map-interactive";
    static constexpr const char* kLevelScreen = "level-screen";
    static constexpr const char* kWaitBegin = "wait-begin";  // value: the asked-for milliseconds
    static constexpr const char* kWaitEnd = "wait-end";
    // Marks of play, one a frame, for the play measure: a frame shown, a pointer press read.
    static constexpr const char* kPresent = "present";
    static constexpr const char* kPointerDown = "pointer-down";

    static std::int64_t NowNanoseconds();
    static void Mark(std::string_view name, std::int64_t value = -1);
    // Appends the mark to the trace file only (no log line): for marks made every frame.
    static void MarkQuiet(std::string_view name);
    // Marks `name` the first time only (per process; tests reset it).
    static void MarkOnce(std::string_view name);
    // Forgets the marks made and closes the trace file; the next mark reads the variable again.
    static void ResetForTests();
};

}  // namespace Engine
