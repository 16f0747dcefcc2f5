#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Quintara::Nonogram::RemoteRecordText {

// Remote records may carry their numbers and flags as quoted text.
int Int(const nlohmann::json& json, const char* key);
bool Bool(const nlohmann::json& value);

// Whether the record holds the member with a value other than null.
bool Present(const nlohmann::json& json, const char* name);
// Reads the member into the field when it is present; the field keeps its default otherwise.
void ReadInt(const nlohmann::json& json, const char* name, int& field);
// A list of texts; std::invalid_argument when the member is not a JSON array.
void ReadList(const nlohmann::json& json, const char* name, std::vector<std::string>& field);

}  // namespace Quintara::Nonogram::RemoteRecordText
