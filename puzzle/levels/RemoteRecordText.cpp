/*
 * Reads integers and flags from JSON values that hold them either directly or as quoted text.
 */
#include "puzzle/levels/RemoteRecordText.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Quintara::Nonogram::RemoteRecordText {

int Int(const nlohmann::json& json, const char* key) {
    const auto& v = json.at(key);
    return v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>();
}

bool Bool(const nlohmann::json& v) {
    // Text in another spelling, such as "TRUE" or "1", reads as false and does not throw.
    if (v.is_string()) return v.get<std::string>() == "true" || v.get<std::string>() == "True";
    return v.get<bool>();
}

}  // namespace Quintara::Nonogram::RemoteRecordText
