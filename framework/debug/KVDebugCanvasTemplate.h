#pragma once
#include <string_view>

namespace KVKit {

// The debug canvas template "KVDebugCanvas": one object carrying the debug panel, the build-info
// label, the performance label and the logs-visibility notifier, drawn through the debug overlay.
class KVDebugCanvasTemplate {
public:
    static constexpr std::string_view NAME = "KVDebugCanvas";

    // Registers the template in a developer build (BuildConfig::debugTools) and returns true; in any
    // other build it registers nothing and removes an earlier registration, so no debug canvas can be made.
    static bool Register();
};

}  // namespace KVKit
