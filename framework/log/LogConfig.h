#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "framework/log/LogLevel.h"
#include "framework/log/SourceTypes.h"

namespace KVKit {

// Process-wide settings of the framework log: display template, filters, colours, remote switch.
class LogConfig {
public:
    static inline std::string ApplicationName;
    static inline bool ShouldSendToDatadog = false;
    // Address and client token of the remote log intake; filled from run-time settings by the shipper, never here.
    static inline std::string DatadogBaseURL;
    static inline std::string DatadogAPIKey;
    static inline std::string Template = "[{0}] [{1}]: {2}";
    static inline std::string DateFormat = "hh:mm:ss.fff";
    static inline int LogCapacity = 1000;
    static inline LogLevel LevelOfLog = LogLevel::Verbose;
    static inline std::vector<SourceTypes> SrcTypesFilter{SourceTypes::All};
    static inline LogLevel ExternalLogsLevel = LogLevel::Info;

    static inline std::string criticalColor = "#DC143C";
    static inline std::string errorColor = "#ff0000";
    static inline std::string warningColor = "#ffa500";
    static inline std::string infoColor = "#A9A9A9";
    static inline std::string verboseColor = "#ffffff";
    // Display colours by level, taken once from the five colour settings above.
    static const std::array<std::string, 5>& logColors();

    // Where the app identifier comes from (the engine's application identifier unless replaced).
    static std::function<std::string()> AppIdentifier;

    static void SetAppName();
    static void SetShouldSendLogToRemote(bool flag);
    static bool SetCritialLogColor(const std::string& color);
    static bool SetErrorLogColor(const std::string& color);
    static bool SetWarningLogColor(const std::string& color);
    static bool SetInfoLogColor(const std::string& color);
    static bool SetVerboseLogColor(const std::string& color);
    static bool SetNewLogColors(const std::string& critical, const std::string& error, const std::string& warning,
                                const std::string& info, const std::string& verbose);
    static bool SetNewLogColors(const std::vector<std::string>& colors);
    // Accepted only when the template holds both "{0}" and "{1}".
    static bool SetTemplate(const std::string& text);
    static void SetDateFormat(const std::string& text);
    static void SetLevelOfLog(LogLevel level);
    static void SetExternalLogLevel(LogLevel level);
    static void SetSourceTypeFilter(const std::vector<SourceTypes>& types);
    static void SetSourceTypeFilterFromArray(const std::vector<SourceTypes>& types);
    static void AddSrcTypeToSourceTypeFilter(const std::vector<SourceTypes>& types);
    static void RemoveSrcTypeToSourceTypeFilter(const std::vector<SourceTypes>& types);
    static void CleanSrcTypeFilter();

    // Back to the start values (tests).
    static void ResetToDefaults();
};

}  // namespace KVKit
