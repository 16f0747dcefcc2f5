#include "framework/log/Log.h"

#include <algorithm>

#include "framework/errors/FormatException.h"
#include "framework/log/LogConfig.h"
#include "framework/util/TextFormat.h"

namespace KVKit {

bool Log::ShouldShow() const {
    if (Level < LogConfig::LevelOfLog) return false;
    const auto& filter = LogConfig::SrcTypesFilter;
    return std::find(filter.begin(), filter.end(), SourceTypes::All) != filter.end() ||
           std::find(filter.begin(), filter.end(), SourceType) != filter.end();
}

std::string Log::ToString() const {
    if (!ShouldShow()) return {};
    std::string color = Color;
    if (color.empty()) {
        auto level = static_cast<int>(Level);
        if (level >= 0 && level < 5) color = LogConfig::logColors()[static_cast<size_t>(level)];
    }
    std::string body;
    try {
        body = TextFormat::Format(LogConfig::Template, TextFormat::FormatValue(Time, LogConfig::DateFormat), Source,
                                  Message);
    } catch (const FormatException&) {
        // A template or time format set at run time that cannot be filled must not take the log
        // display down; the record is shown with the built-in template instead.
        body = TextFormat::Format("[{0}] [{1}]: {2}", TextFormat::FormatValue(Time, "hh:mm:ss.fff"), Source, Message);
    }
    return TextFormat::Format(LOG_TEXT_TEMPLATE, color, body);
}

}  // namespace KVKit
