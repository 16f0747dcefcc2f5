/*
 * Turns the text of the special campaign's remote record into a SpecialCampaignOffersConfig. Read
 * parses the text once, then fills the stars, the offers and the rewards through ReadField, which
 * picks a ReadValue overload by the type of the target member. Input of the wrong shape throws out
 * of Read, so a caller gets a whole config or an exception, not a partly filled one.
 */
#include "campaigns/special/SpecialCampaignOffersConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "nonogram/levels/RemoteRecordText.h"

using Quintara::Campaign::PackageOfferConfig;
using Quintara::Campaign::PackageRewardConfig;
using Quintara::Campaign::SpecialCampaignOffersConfig;

namespace {

namespace Text = Quintara::Nonogram::RemoteRecordText;

// Numbers and flags may come as quoted text ("true", "250"), as in the other built-in records.
void ReadValue(const nlohmann::json& json, bool& value) { value = Text::Bool(json); }
// Text::Int looks its value up by name inside an object, so the bare value is wrapped in a
// one-field object first.
void ReadValue(const nlohmann::json& json, int& value) { value = Text::Int(nlohmann::json{{"value", json}}, "value"); }
// For quoted text std::stod takes the leading number, so "7" gives 7, and it throws
// std::invalid_argument when the text starts with none.
void ReadValue(const nlohmann::json& json, double& value) {
    value = json.is_string() ? std::stod(json.get<std::string>()) : json.get<double>();
}
void ReadValue(const nlohmann::json& json, std::string& value) { value = json.get<std::string>(); }

template <class T>
void ReadField(const nlohmann::json& json, const char* name, T& field) {
    // An explicit null counts as absent; passed on to ReadValue, it would throw for a string or a
    // double instead of keeping the default.
    if (json.contains(name) && !json.at(name).is_null()) ReadValue(json.at(name), field);
}

const nlohmann::json& RequireObject(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    return json;
}

PackageOfferConfig ReadOffer(const nlohmann::json& json) {
    RequireObject(json);
    PackageOfferConfig offer;
    ReadField(json, "IsEnabled", offer.IsEnabled);
    ReadField(json, "PackageId", offer.PackageId);
    ReadField(json, "PackageProductId", offer.PackageProductId);
    ReadField(json, "PackageProductIdVip", offer.PackageProductIdVip);
    ReadField(json, "OfferStart", offer.OfferStart);
    ReadField(json, "SoftCurrencyReward", offer.SoftCurrencyReward);
    ReadField(json, "SoftCurrencyRewardVipBonus", offer.SoftCurrencyRewardVipBonus);
    ReadField(json, "OfferDuration", offer.OfferDuration);
    return offer;
}

PackageRewardConfig ReadReward(const nlohmann::json& json) {
    RequireObject(json);
    PackageRewardConfig reward;
    ReadField(json, "SoftCurrencyReward", reward.SoftCurrencyReward);
    ReadField(json, "SoftCurrencyRewardVipBonus", reward.SoftCurrencyRewardVipBonus);
    return reward;
}

}  // namespace

std::optional<SpecialCampaignOffersConfig> KVKit::RemoteConfigRecordReader<SpecialCampaignOffersConfig>::Read(
    const std::string& text) {
    const auto json = nlohmann::json::parse(text);
    RequireObject(json);
    SpecialCampaignOffersConfig config;
    ReadField(json, "RequiredStars", config.RequiredStars);
    if (json.contains("Offers") && !json.at("Offers").is_null()) {
        const auto& offers = json.at("Offers");
        // Checked by hand because a range-for over a JSON object would walk its values as if they
        // were a list.
        if (!offers.is_array()) throw std::invalid_argument("Offers is not a JSON array");
        for (const auto& offer : offers) config.Offers.push_back(ReadOffer(offer));
    }
    if (json.contains("Rewards") && !json.at("Rewards").is_null()) {
        // Each key is a package id, the same id that GetPackageRewardConfig later looks up.
        for (const auto& [packageId, reward] : RequireObject(json.at("Rewards")).items())
            config.Rewards[packageId] = ReadReward(reward);
    }
    return config;
}
