/*
 * Reads typed fields out of JSON records and turns every refusal into a ContentParseError with a
 * readable message. ParseObject comes first and guarantees an object, which the field readers then
 * search by name. The optional readers and the list readers treat an explicit null like an absent
 * field, while a value of the wrong type is an error.
 */
#include "content/config/ConfigJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "content/config/ContentNames.h"
#include "content/config/ContentParseError.h"
#include "engine/core/JsonDepth.h"

namespace Quintara::Content::ConfigJson {

nlohmann::json ParseObject(std::string_view json, std::string_view record) {
    // The nesting check works on the raw text, before a value tree is built from it.
    if (const auto tooDeep = Engine::RefusedJsonNesting(json))
        throw ContentParseError(std::string(record) + " is " + *tooDeep);
    // With false as the third argument the parser returns a discarded value instead of throwing
    // its own exception type, so callers need to catch only ContentParseError.
    nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded()) throw ContentParseError(std::string(record) + " is not valid JSON");
    if (!value.is_object()) throw ContentParseError(std::string(record) + " is not a JSON object");
    return value;
}

std::string RequiredString(const nlohmann::json& object, const char* field) {
    auto it = object.find(field);
    // The order matters: get_ref throws the library's type error on a value that is not a string,
    // so is_string has to be tested first.
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        throw ContentParseError(std::string("\"") + field + "\" must be a non-empty text");
    return it->get<std::string>();
}

std::string OptionalString(const nlohmann::json& object, const char* field) {
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw ContentParseError(std::string("\"") + field + "\" must be a text");
    return it->get<std::string>();
}

std::vector<std::string> StringList(const nlohmann::json& object, const char* field) {
    std::vector<std::string> out;
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return out;
    if (!it->is_array()) throw ContentParseError(std::string("\"") + field + "\" must be a list of texts");
    for (const auto& item : *it) {
        if (!item.is_string()) throw ContentParseError(std::string("\"") + field + "\" must be a list of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::vector<std::string> NameList(const nlohmann::json& object, const char* field) {
    auto names = StringList(object, field);
    for (const auto& name : names)
        if (!IsSafeBundleName(name))
            throw ContentParseError(std::string("\"") + field + "\" holds the unusable name '" + name + "'");
    return names;
}

int OptionalInt(const nlohmann::json& object, const char* field, int fallback) {
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return fallback;
    // The value is compared as 64 bits before it is narrowed: 2147483648 is refused, not wrapped
    // to a negative number. A number written as 3.0 is a float to the parser and is refused too.
    if (!it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<int>::min() ||
        it->get<std::int64_t>() > std::numeric_limits<int>::max())
        throw ContentParseError(std::string("\"") + field + "\" must be a 32-bit whole number");
    return static_cast<int>(it->get<std::int64_t>());
}

}  // namespace Quintara::Content::ConfigJson
