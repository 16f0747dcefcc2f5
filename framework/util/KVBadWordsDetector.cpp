/*
 * Turns the listed words into regular expressions once, at construction, so that a later check
 * only runs searches. The constructor has to fill the look-alike table before it generates
 * patterns, because each word is translated through that table character by character. IsBadWord
 * then reads the compiled list alone and changes nothing, stopping at the first match.
 */
#include "framework/util/KVBadWordsDetector.h"

#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

namespace KVKit {

KVBadWordsDetector::KVBadWordsDetector() {
    // The blanks inside the brackets belong to the classes: a blank also matches there.
    replace = {
        {'@', "[a @]"},     {'a', "[a @]"},   {'b', "[b i3]"}, {'c', "([c ( k])"}, {'d', "[d]"},     {'e', "[e 3]"},
        {'f', "([f ph])"},  {'g', "[g 6]"},   {'h', "[h]"},    {'i', "[i l ! 1]"}, {'j', "[j]"},     {'k', "([c ( k])"},
        {'l', "[l 1 ! i]"}, {'m', "[m]"},     {'n', "[n]"},    {'o', "[o 0]"},     {'p', "[p]"},     {'q', "[q 9]"},
        {'r', "[r]"},       {'s', "[s $ 5]"}, {'t', "[t 7]"},  {'u', "[u v]"},     {'v', "[v u U]"}, {'w', "[w vv]"},
        {'x', "[x]"},       {'y', "[y]"},     {'z', "[z 2]"},
    };

    const auto text = Engine::Resources::LoadText("BadWordsList");
    if (!text) throw std::runtime_error("The resource BadWordsList is missing.");
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_array()) throw std::runtime_error("The resource BadWordsList is not a JSON array of texts.");
    for (const auto& entry : json) {
        if (!entry.is_string()) throw std::runtime_error("The resource BadWordsList is not a JSON array of texts.");
        blackList.push_back(entry.get<std::string>());
    }
    GenerateRegexBlacklist();
}

void KVBadWordsDetector::GenerateRegexBlacklist() {
    patterns.clear();
    compiled_.clear();
    for (const auto& word : blackList) GenerateRegex(word);
}

void KVBadWordsDetector::GenerateRegex(const std::string& word) {
    // An empty word would match every text; it forbids nothing.
    if (word.empty()) return;
    std::string pattern;
    for (char c : word) {
        // The lookup is by exact character: "bad" becomes "[b i3][a @][d]", while a character
        // outside the table, such as a digit, is added as itself.
        if (auto it = replace.find(c); it != replace.end()) {
            pattern += it->second;
        } else {
            // strchr also finds the terminating zero of its list, so a zero character is kept out
            // of the test.
            if (c != '\0' && std::strchr("\\^$.|?*+()[]{}", c)) pattern += '\\';
            pattern += c;
        }
    }
    // Compiled before the move below takes the text; if the regex constructor throws, neither list
    // grows, which keeps them parallel.
    compiled_.emplace_back(pattern, std::regex::ECMAScript | std::regex::icase);
    patterns.push_back(std::move(pattern));
}

bool KVBadWordsDetector::IsBadWord(const std::string& word) const {
    for (const auto& pattern : compiled_)
        if (std::regex_search(word, pattern)) return true;
    return false;
}

}  // namespace KVKit
