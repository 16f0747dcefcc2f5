#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Quintara::Migration {

// A text of the previous generation's save that cannot be read as asked.
class LegacyJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the previous generation's JSON documents. A scalar is read from the text of its token
// (a text value without its quotes), and numbers always in the invariant culture, whatever the
// device's language.
class JsonHelper {
public:
    // Member order is the document's.
    using Node = nlohmann::ordered_json;

    JsonHelper() = delete;

    // The members of a JSON object text; LegacyJsonError when it does not parse or its top level
    // is not an object.
    static Node ParseJson(const std::string& text);
    // The child's JSON text (a text value in quotes, an array or object as JSON); empty when absent.
    static std::string ChildToString(const Node& node, const std::string& key);
    // True when the child's token, lower-cased, is "true".
    static bool ChildToBool(const Node& node, const std::string& key);
    // 0 when absent; LegacyJsonError when the token is not a 32-bit integer.
    static int ChildToInt(const Node& node, const std::string& key);
    // 0 when absent; LegacyJsonError when the token is not a number.
    static float ChildToFloat(const Node& node, const std::string& key);

    // The text of a scalar's token: a text value's characters, "true"/"false", a number's digits,
    // "null"; a container's JSON text.
    static std::string TokenText(const Node& value);
    // Strict invariant readers of a token (surrounding white space allowed, nothing else).
    static bool TryParseInt(const std::string& text, int& value);
    static bool TryParseDouble(const std::string& text, double& value);
    // Lower case of the ASCII letters only, as the invariant culture does for these tokens.
    static std::string InvariantLower(std::string text);
};

}  // namespace Quintara::Migration
