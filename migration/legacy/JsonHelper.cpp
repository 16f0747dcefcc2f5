/*
 * Turns legacy JSON text into a node tree and reads single members out of it as text, bool, int or
 * float. ParseJson is the entry: it hands back an object or throws. The typed Child readers look a
 * member up, take the text of its token and interpret that text, so a number in quotes reads like
 * a bare one. An absent member gives an empty, false or zero default, whereas a present but
 * unreadable number throws.
 */
#include "migration/legacy/JsonHelper.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/JsonDepth.h"

namespace Quintara::Migration {
namespace {

std::string Trimmed(const std::string& text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Null covers both a missing key and a node that is not an object, so callers treat the two alike.
// The pointer leads into node and must not outlive it.
const JsonHelper::Node* Child(const JsonHelper::Node& node, const std::string& key) {
    if (!node.is_object()) return nullptr;
    const auto found = node.find(key);
    return found == node.end() ? nullptr : &*found;
}

}  // namespace

JsonHelper::Node JsonHelper::ParseJson(const std::string& text) {
    // A child container is read as its printed text, a print that recurses once a level.
    if (const auto tooDeep = Engine::RefusedJsonNesting(text))
        throw LegacyJsonError("The JSON text is " + *tooDeep + ": " + text.substr(0, 80));
    // With exceptions switched off the parser returns a discarded value on bad input, which the
    // next check turns into LegacyJsonError.
    Node parsed = Node::parse(text, nullptr, false);
    if (parsed.is_discarded()) throw LegacyJsonError("The text is not JSON: " + text.substr(0, 80));
    if (!parsed.is_object()) throw LegacyJsonError("The JSON text is not an object: " + text.substr(0, 80));
    return parsed;
}

std::string JsonHelper::TokenText(const Node& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

std::string JsonHelper::InvariantLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool JsonHelper::TryParseInt(const std::string& text, int& value) {
    std::string token = Trimmed(text);
    // from_chars accepts a minus but no leading plus, so one plus is dropped first.
    if (!token.empty() && token.front() == '+') token.erase(0, 1);
    if (token.empty()) return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be consumed: for "2.5" parsing stops at the point with value already
    // set to 2, and the result is false.
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

bool JsonHelper::TryParseDouble(const std::string& text, double& value) {
    std::string token = Trimmed(text);
    if (!token.empty() && token.front() == '+') token.erase(0, 1);
    if (token.empty()) return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars also reads "inf" and "nan", which the finite check refuses.
    return result.ec == std::errc() && result.ptr == token.data() + token.size() && std::isfinite(value);
}

std::string JsonHelper::ChildToString(const Node& node, const std::string& key) {
    const Node* child = Child(node, key);
    return child ? child->dump() : std::string();
}

bool JsonHelper::ChildToBool(const Node& node, const std::string& key) {
    const Node* child = Child(node, key);
    return child && InvariantLower(TokenText(*child)) == "true";
}

int JsonHelper::ChildToInt(const Node& node, const std::string& key) {
    const Node* child = Child(node, key);
    if (!child) return 0;
    int value = 0;
    if (!TryParseInt(TokenText(*child), value))
        throw LegacyJsonError("'" + TokenText(*child) + "' of '" + key + "' is not an integer.");
    return value;
}

float JsonHelper::ChildToFloat(const Node& node, const std::string& key) {
    const Node* child = Child(node, key);
    if (!child) return 0;
    double value = 0;
    // 1e39 is a finite double but beyond the float range, so it is refused before the cast.
    if (!TryParseDouble(TokenText(*child), value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw LegacyJsonError("'" + TokenText(*child) + "' of '" + key + "' is not a number.");
    return static_cast<float>(value);
}

}  // namespace Quintara::Migration
