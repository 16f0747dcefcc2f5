#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Quintara::Nonogram::RemoteRecordText {

// Remote records may carry their numbers and flags as quoted text.
int Int(const nlohmann::json& json, const char* key);
bool Bool(const nlohmann::json& value);

}  // namespace Quintara::Nonogram::RemoteRecordText
