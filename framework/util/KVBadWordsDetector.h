#pragma once
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace KVKit {

// Tells whether a text contains a forbidden word from the resource "BadWordsList" (a JSON array of
// lower-case words), also when letters are written with look-alike digits or signs ("@" for a,
// "3" for e, "$" for s). Each word becomes a case-insensitive pattern in which every letter of
// the look-alike table stands for its character class; matching is not anchored, so a word inside
// a longer text counts. Meant for occasional checks of short texts.
class KVBadWordsDetector {
public:
    // Loads the list. Throws std::runtime_error when the resource is missing or is not a JSON
    // array of texts.
    KVBadWordsDetector();

    // Rebuilds the patterns from the list, one per word, in list order.
    void GenerateRegexBlacklist();
    // Appends the pattern of one word: the table fragment of each character, or the character itself
    // (escaped, so that a sign of the pattern language stands for itself).
    void GenerateRegex(const std::string& word);

    bool IsBadWord(const std::string& word) const;

    const std::vector<std::string>& Patterns() const { return patterns; }

private:
    std::map<char, std::string> replace;
    std::vector<std::string> blackList;
    std::vector<std::string> patterns;
    std::vector<std::regex> compiled_;  // patterns compiled once, case-insensitively
};

}  // namespace KVKit
