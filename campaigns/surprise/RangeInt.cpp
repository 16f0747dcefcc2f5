/*
 * Reads an integer range from a JSON object; a bound that is null counts as absent, so the value
 * the caller set beforehand stays in place.
 */
#include "campaigns/surprise/RangeInt.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "nonogram/levels/RemoteRecordText.h"

namespace Quintara::Campaign {

void RangeInt::Read(const nlohmann::json& json, RangeInt& range) {
    if (!json.is_object()) throw std::invalid_argument("a range is not a JSON object");
    if (json.contains("Min") && !json.at("Min").is_null()) range.Min = Nonogram::RemoteRecordText::Int(json, "Min");
    if (json.contains("Max") && !json.at("Max").is_null()) range.Max = Nonogram::RemoteRecordText::Int(json, "Max");
}

}  // namespace Quintara::Campaign
