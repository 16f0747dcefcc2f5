#include "screens/survey/SurveyInfo.h"

#include <nlohmann/json.hpp>

std::optional<Quintara::Survey::SurveyRemoteConfig>
KVKit::RemoteConfigRecordReader<Quintara::Survey::SurveyRemoteConfig>::Read(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    try {
        Quintara::Survey::SurveyRemoteConfig config;
        if (json.contains("SurveyList"))
            for (const auto& entry : json["SurveyList"]) {
                Quintara::Survey::SurveyInfo survey;
                survey.Id = entry.value("Id", "");
                survey.Url = entry.value("Url", "");
                survey.StarsRangeFrom = entry.value("StarsRangeFrom", 0);
                survey.StarsRangeTo = entry.value("StarsRangeTo", 0);
                survey.Coins = entry.value("Coins", 0);
                config.SurveyList.push_back(std::move(survey));
            }
        return config;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}
