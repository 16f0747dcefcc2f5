// The readers of the campaigns' remote-configuration records.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "campaigns/ExpertRemoteConfig.h"
#include "campaigns/PackCostRemoteConfig.h"
#include "campaigns/PackReleaseDateRemoteConfig.h"
#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Campaign::ExpertRemoteConfig;
using Quintara::Campaign::PackCostRemoteConfig;
using Quintara::Campaign::PackReleaseDateRemoteConfig;

namespace {

namespace Text = Quintara::Nonogram::RemoteRecordText;

// The built-in defaults carry numbers and flags as quoted text ("true", "250"), so each value is
// read in either form; any other type is nlohmann's type error.
void ReadValue(const nlohmann::json& json, bool& value) { value = Text::Bool(json); }
// Text::Int reads a named field of an object, so the bare value is wrapped in a one-field object
// first.
void ReadValue(const nlohmann::json& json, int& value) { value = Text::Int(nlohmann::json{{"value", json}}, "value"); }
void ReadValue(const nlohmann::json& json, std::string& value) { value = json.get<std::string>(); }
// Clearing first makes a remote map replace the default one as a whole; entries are not merged.
// Each item goes through the overload for its type, so numbers quoted as text work inside maps
// too.
template <class T>
void ReadValue(const nlohmann::json& json, std::map<std::string, T>& value) {
    value.clear();
    for (const auto& [key, item] : json.items()) ReadValue(item, value[key]);
}

// The field when present.
template <class T>
void ReadField(const nlohmann::json& json, const char* name, T& field) {
    // An explicit null is treated like a missing field, so in both cases the record keeps its
    // default.
    if (json.contains(name) && !json.at(name).is_null()) ReadValue(json.at(name), field);
}

// Throws on malformed text and on valid JSON that is not an object, such as "[1]". The readers
// below let that pass to their caller and do not return an empty optional for it.
nlohmann::json ParseObject(const std::string& text) {
    auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    return json;
}

// The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

namespace Quintara::Campaign {

// Accepts only the form YYYY-MM-DD with a day that exists in its month; anything else gives
// nullopt. The length is tested first, which keeps every index below within the text.
std::optional<KVKit::DateTime> PackReleaseDateRemoteConfig::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            // The -1 for a non-digit needs no check of its own, since the lower bounds of 1 below
            // reject it: "2024-0a-01" gives month -1.
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month was checked above, so the index stays within 0 to 11. For 2024-02-29 days is 28 +
    // 1 and the date passes; 2023-02-29 is refused.
    const int days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    if (day > days) return std::nullopt;
    KVKit::DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    return date;
}

}  // namespace Quintara::Campaign

std::optional<PackCostRemoteConfig> KVKit::RemoteConfigRecordReader<PackCostRemoteConfig>::Read(
    const std::string& text) {
    const auto json = ParseObject(text);
    PackCostRemoteConfig config;
    // Fields are read one by one over a default-built record, so a partial record is valid. A
    // value of the wrong type throws instead of falling back to its default.
    ReadField(json, "IsActive", config.IsActive);
    ReadField(json, "DefaultValue", config.DefaultValue);
    ReadField(json, "PackCostOverride", config.PackCostOverride);
    return config;
}

std::optional<PackReleaseDateRemoteConfig> KVKit::RemoteConfigRecordReader<PackReleaseDateRemoteConfig>::Read(
    const std::string& text) {
    const auto json = ParseObject(text);
    PackReleaseDateRemoteConfig config;
    ReadField(json, "IsActive", config.IsActive);
    ReadField(json, "DefaultValue", config.DefaultValue);
    ReadField(json, "PackDateOverride", config.PackDateOverride);
    return config;
}

std::optional<ExpertRemoteConfig> KVKit::RemoteConfigRecordReader<ExpertRemoteConfig>::Read(const std::string& text) {
    const auto json = ParseObject(text);
    ExpertRemoteConfig config;
    ReadField(json, "FeatureEnabled", config.FeatureEnabled);
    ReadField(json, "CanUnlockWithStars", config.CanUnlockWithStars);
    ReadField(json, "SoftCurrencyPriceToUnlock", config.SoftCurrencyPriceToUnlock);
    ReadField(json, "StarsToUnlock", config.StarsToUnlock);
    return config;
}
