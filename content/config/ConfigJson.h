#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Quintara::Content::ConfigJson {

// Small readers shared by the content records; each throws ContentParseError naming the field.
nlohmann::json ParseObject(std::string_view json, std::string_view record);
std::string RequiredString(const nlohmann::json& object, const char* field);
std::string OptionalString(const nlohmann::json& object, const char* field);
std::vector<std::string> StringList(const nlohmann::json& object, const char* field);
// Every element must pass IsSafeBundleName.
std::vector<std::string> NameList(const nlohmann::json& object, const char* field);
int OptionalInt(const nlohmann::json& object, const char* field, int fallback);

}  // namespace Quintara::Content::ConfigJson
