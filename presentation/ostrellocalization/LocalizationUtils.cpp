/*
 * Turns JSON text into ordered language maps and merges such maps so that the first text of a key
 * is kept.
 */
#include "presentation/ostrellocalization/LocalizationUtils.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace OstrelLocalization::UI {

LanguageMap LocalizationUtils::ParseJson(std::string_view text) {
    // The ordered form keeps the file's order of languages and keys.
    const auto json = nlohmann::ordered_json::parse(text);
    if (!json.is_object()) throw std::runtime_error("A text file must be a JSON object of languages.");
    LanguageMap result;
    for (const auto& [language, texts] : json.items()) {
        if (!texts.is_object())
            throw std::runtime_error("The texts of language '" + language + "' must be a JSON object.");
        TextMap map;
        // A value that is not a string makes get throw; the result is still local then, so no
        // partial map gets out.
        for (const auto& [key, value] : texts.items()) map.Add(key, value.get<std::string>());
        if (auto* known = result.Find(language))
            MergeDictionaries(*known, map);
        else
            result.Add(language, std::move(map));
    }
    return result;
}

void LocalizationUtils::MergeDictionaries(TextMap& target, const TextMap& source) {
    for (const auto& [key, text] : source) target.Add(key, text);
}

void LocalizationUtils::MergeDictionaries(LanguageMap& target, const LanguageMap& source) {
    for (const auto& [language, texts] : source) {
        // A known language is merged text by text: "en" with a=1 merged with "en" holding a=2 and
        // b=3 ends as a=1, b=3.
        if (auto* known = target.Find(language))
            MergeDictionaries(*known, texts);
        else
            target.Add(language, texts);
    }
}

}  // namespace OstrelLocalization::UI
