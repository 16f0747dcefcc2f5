#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/ostrellocalization/LocalizationCultureInfo.h"
#include "presentation/ostrellocalization/LocalizationUtils.h"

namespace Engine {
class TextAsset;
}

namespace OstrelLocalization::UI {

// The process-wide text store: text files (language → key → text) merged as content arrives
// (each checked whole when merged, each language's texts decoded when that language is first read),
// the current language (the stored choice, else the device language, else English) and one
// event raised after every language change and every merge. Failures are logged and answered
// with a harmless value; nothing throws except malformed JSON given to Init.
class Localization {
public:
    using LanguageChangeListener = std::function<void(const std::string& oldLanguage, const std::string& newLanguage)>;

    static constexpr const char* DEFAULT_LOCALIZATION_PATH = "Localization/General";
    static constexpr const char* COLOR_TEXT_FORMAT = "<color=#{1}>{0}</color>";
    // Key of the chosen language in the engine's player preferences.
    static constexpr const char* CURRENT_LANGUAGE_PREF_KEY = "CurrentLanguage";

    static const LanguageMap& LocalizationData();
    static LocalizationCultureInfo FallbackLanguage();

    // Path form: nothing when already initialised; else merges the resource text at path
    // (DEFAULT_LOCALIZATION_PATH when empty), logging an error when it is missing.
    static void Init(std::string_view path);
    static void Init(const Engine::TextAsset& textFile);
    static void AddLocalizationStrings(const Engine::TextAsset& textFile);
    static void AddLocalizationStrings(std::string_view jsonText);
    static void AddLocalizationStrings(const LanguageMap& strings);
    // Adds texts to the current language only (first text of a key wins); raises no event.
    static void AddLocalizationStringsToCurrentLanguage(const TextMap& strings);

    // The key's text in the current language. A missing key gives, in a debug build, the key
    // wrapped in a red colour tag; in a release build the English text or nothing at all.
    static std::optional<std::string> Get(const std::string& key);
    // The key's text with {0}, {1} ... filled from args; the empty text when there is none.
    // Items without an argument stay as written (logged as a warning).
    static std::string GetAndFormat(const std::string& key, const std::vector<std::string>& args);
    static bool Contains(const std::string& key);
    static bool IsInit();
    static std::optional<std::vector<std::string>> Languages();
    // The keys of the first language merged; of the language named.
    static std::optional<std::vector<std::string>> Keys();
    static std::optional<std::vector<std::string>> Keys(const std::string& language);
    // The languages whose texts are decoded (in merge order): a merged file is only checked, and
    // each language's texts are decoded when the language is first read.
    static std::vector<std::string> DecodedLanguages();

    static std::string CurrentLanguage();
    // Ignored unless the language is loaded; stores it and raises the event (old, new).
    static void SetCurrentLanguage(const std::string& language);

    // Listeners may be added and removed from any thread.
    static int AddLanguageChangeListener(LanguageChangeListener listener);
    static void RemoveLanguageChangeListener(int token);

    // Empties the store; listeners and the stored choice stay.
    static void Dispose();

    // Whether missing texts are answered as in a debug build; by default the build's own kind.
    // Tests set it to see both behaviours; nothing goes back to the build's kind.
    static void SetDebugTextsOverride(std::optional<bool> debugTexts);

private:
    static std::string GetDefaultLanguage();
    static std::string GetFallbackLanguage();
    static std::string GetLocalizationStringFromCultureInfo(const std::optional<LocalizationCultureInfo>& culture);
    static std::optional<std::string> GetLocalizationErrorString(const std::string& key);
    static bool DebugTexts();
    static void RaiseLanguageChange(const std::string& oldLanguage, const std::string& newLanguage);
    // After a merge: the event (current, current) when anyone listens.
    static void RaiseMerged();
};

}  // namespace OstrelLocalization::UI
