/*
 * Reads record fields whose numbers and booleans may come as JSON values or as text; ReadInt and
 * ReadList leave the caller's value alone when the field is absent or null.
 */
#include "nonogram/levels/RemoteRecordText.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Quintara::Nonogram::RemoteRecordText {

int Int(const nlohmann::json& json, const char* key) {
    const auto& v = json.at(key);
    return v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>();
}

bool Bool(const nlohmann::json& v) {
    // Any other text, such as "1", counts as false and does not throw.
    if (v.is_string()) return v.get<std::string>() == "true" || v.get<std::string>() == "True";
    return v.get<bool>();
}

bool Present(const nlohmann::json& json, const char* name) { return json.contains(name) && !json.at(name).is_null(); }

void ReadInt(const nlohmann::json& json, const char* name, int& field) {
    if (Present(json, name)) field = Int(json, name);
}

void ReadList(const nlohmann::json& json, const char* name, std::vector<std::string>& field) {
    if (!Present(json, name)) return;
    const auto& list = json.at(name);
    if (!list.is_array()) throw std::invalid_argument(std::string(name) + " is not a JSON array");
    // Emptied only once an array is certain; its entries replace the old list.
    field.clear();
    for (const auto& id : list) field.push_back(id.get<std::string>());
}

}  // namespace Quintara::Nonogram::RemoteRecordText
