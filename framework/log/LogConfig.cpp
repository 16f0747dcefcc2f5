/*
 * Changes the process-wide log settings that Log reads when it filters and formats a record and
 * LogManagement reads when it stores or ships one. Filter and format changes also affect records
 * already stored, because those are filtered and formatted on reading.
 */
#include "framework/log/LogConfig.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace KVKit {
namespace {

bool Contains(const std::vector<SourceTypes>& list, SourceTypes type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

}  // namespace

// Wrapped in a lambda so the identifier is read when SetAppName runs, not during static
// initialisation.
std::function<std::string()> LogConfig::AppIdentifier = [] { return Engine::Application::Identifier(); };

// Log::ToString uses the level's number as the index, so the order must follow LogLevel: Warning
// is 2 and finds warningColor.
const std::array<std::string, 5>& LogConfig::logColors() {
    static const std::array<std::string, 5> colors{verboseColor, infoColor, warningColor, errorColor, criticalColor};
    return colors;
}

void LogConfig::SetAppName() { ApplicationName = AppIdentifier ? AppIdentifier() : std::string(); }
void LogConfig::SetShouldSendLogToRemote(bool flag) { ShouldSendToDatadog = flag; }

bool LogConfig::SetCritialLogColor(const std::string& color) {
    criticalColor = color;
    return true;
}
bool LogConfig::SetErrorLogColor(const std::string& color) {
    errorColor = color;
    return true;
}
bool LogConfig::SetWarningLogColor(const std::string& color) {
    warningColor = color;
    return true;
}
bool LogConfig::SetInfoLogColor(const std::string& color) {
    infoColor = color;
    return true;
}
bool LogConfig::SetVerboseLogColor(const std::string& color) {
    verboseColor = color;
    return true;
}

bool LogConfig::SetNewLogColors(const std::string& critical, const std::string& error, const std::string& warning,
                                const std::string& info, const std::string& verbose) {
    SetCritialLogColor(critical);
    SetErrorLogColor(error);
    SetWarningLogColor(warning);
    SetInfoLogColor(info);
    SetVerboseLogColor(verbose);
    return true;
}

// Needs exactly five colours, critical first, which is the reverse of the order in logColors.
bool LogConfig::SetNewLogColors(const std::vector<std::string>& colors) {
    if (colors.size() != 5) return false;
    return SetNewLogColors(colors[0], colors[1], colors[2], colors[3], colors[4]);
}

bool LogConfig::SetTemplate(const std::string& text) {
    // {0} is the time, {1} the source and {2} the message. The last is not required, so "[{0}]
    // {1}" is accepted and shows no message.
    if (text.find("{0}") == std::string::npos || text.find("{1}") == std::string::npos) return false;
    Template = text;
    return true;
}

// Not checked here; Log::ToString falls back to a built-in format when this one cannot be used.
void LogConfig::SetDateFormat(const std::string& text) { DateFormat = text; }
void LogConfig::SetLevelOfLog(LogLevel level) { LevelOfLog = level; }
void LogConfig::SetExternalLogLevel(LogLevel level) { ExternalLogsLevel = level; }
void LogConfig::SetSourceTypeFilter(const std::vector<SourceTypes>& types) { SrcTypesFilter = types; }

// A list holding All shrinks to All alone, as it lets each type through anyway.
void LogConfig::SetSourceTypeFilterFromArray(const std::vector<SourceTypes>& types) {
    if (Contains(types, SourceTypes::All))
        SrcTypesFilter = {SourceTypes::All};
    else
        SrcTypesFilter = types;
}

void LogConfig::AddSrcTypeToSourceTypeFilter(const std::vector<SourceTypes>& types) {
    if (Contains(types, SourceTypes::All)) {
        SrcTypesFilter = {SourceTypes::All};
        return;
    }
    // An All already in the filter stays, so adding types to it does not narrow the display.
    for (auto type : types)
        if (!Contains(SrcTypesFilter, type)) SrcTypesFilter.push_back(type);
}

void LogConfig::RemoveSrcTypeToSourceTypeFilter(const std::vector<SourceTypes>& types) {
    for (auto type : types) {
        // Erases one entry per requested type; a list stored with duplicates keeps the others.
        auto it = std::find(SrcTypesFilter.begin(), SrcTypesFilter.end(), type);
        if (it != SrcTypesFilter.end()) SrcTypesFilter.erase(it);
    }
}

// With an empty filter Log::ShouldShow finds no match, so no record is displayed, though records
// are still stored.
void LogConfig::CleanSrcTypeFilter() { SrcTypesFilter.clear(); }

void LogConfig::ResetToDefaults() {
    // An empty name makes LogManagement ask AppIdentifier again when it next creates its history.
    ApplicationName.clear();
    ShouldSendToDatadog = false;
    Template = "[{0}] [{1}]: {2}";
    DateFormat = "hh:mm:ss.fff";
    LogCapacity = 1000;
    LevelOfLog = LogLevel::Verbose;
    SrcTypesFilter = {SourceTypes::All};
    ExternalLogsLevel = LogLevel::Info;
}

}  // namespace KVKit
