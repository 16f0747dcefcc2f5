#pragma once
#include <string>

#include "framework/log/LogLevel.h"
#include "framework/log/SourceTypes.h"
#include "framework/time/DateTime.h"

namespace KVKit {

// One record of the framework log.
class Log {
public:
    static constexpr const char* LOG_TEXT_TEMPLATE = "<color={0}>{1}</color>\n";

    LogLevel Level = LogLevel::Verbose;
    DateTime Time;  // UTC creation time
    SourceTypes SourceType = SourceTypes::Undefined;
    std::string Source;
    std::string Message;  // already formatted
    std::string Color;    // hex text; empty means the colour of the level

    void SetColor(std::string color) { Color = std::move(color); }
    // Passes the display filter: level at least LogConfig::LevelOfLog and source type in the filter.
    bool ShouldShow() const;
    // The display line (colour tag around the filled template), or empty when not shown.
    std::string ToString() const;
};

}  // namespace KVKit
