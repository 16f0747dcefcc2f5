/*
 * Turns the text of the remote survey list into a SurveyRemoteConfig, keeping the entries in the
 * order of the JSON array. Text that is not a JSON object and a JSON exception while the fields
 * are read both end in nullopt.
 */
#include "screens/survey/SurveyInfo.h"

#include <nlohmann/json.hpp>

#include "nonogram/levels/RemoteRecordText.h"

namespace Text = Quintara::Nonogram::RemoteRecordText;

// Numbers may come as quoted text ("40"), as in the other built-in records.

std::optional<Quintara::Survey::SurveyRemoteConfig>
KVKit::RemoteConfigRecordReader<Quintara::Survey::SurveyRemoteConfig>::Read(const std::string& text) {
    // The false turns parse exceptions off: malformed text gives a discarded value, which
    // is_object() rejects.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        Quintara::Survey::SurveyRemoteConfig config;
        if (json.contains("SurveyList"))
            for (const auto& entry : json["SurveyList"]) {
                Quintara::Survey::SurveyInfo survey;
                // An entry that is not an object makes value() throw, which also discards the
                // entries already read.
                survey.Id = entry.value("Id", "");
                survey.Url = entry.value("Url", "");
                if (entry.contains("StarsRangeFrom")) survey.StarsRangeFrom = Text::Int(entry, "StarsRangeFrom");
                if (entry.contains("StarsRangeTo")) survey.StarsRangeTo = Text::Int(entry, "StarsRangeTo");
                if (entry.contains("Coins")) survey.Coins = Text::Int(entry, "Coins");
                config.SurveyList.push_back(std::move(survey));
            }
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}
