/*
 * Keeps the texts of every merged language in one process-wide state and hands them out by key in
 * the current language. Merging a JSON file only checks it and notes where each language's texts
 * lie; Texts() decodes them on the first read, so code here that needs a language's texts goes
 * through it instead of reading the map directly. The current language comes from the stored
 * preference, or else from the device, then the fallback. Merges of whole language sets and
 * language switches notify listeners. Texts must be merged before lookups, which otherwise log an
 * error and give an empty result.
 */
#include "presentation/ostrellocalization/Localization.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/app/BuildConfig.h"
#include "framework/errors/FormatException.h"
#include "framework/util/Event.h"
#include "framework/util/TextFormat.h"

namespace OstrelLocalization::UI {

namespace {

// A language's texts in a merged file, not yet decoded.
struct PendingTexts {
    // Shared by the entries of all languages in the same file, so the string lives until the last
    // of them is decoded or Dispose clears the list.
    std::shared_ptr<const std::string> file;
    // Byte offsets into the file, end exclusive: begin 10 and end 50 cover 40 characters.
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct State {
    // Every language merged so far, in order; a language's texts are decoded when it is first
    // read (the current one at the start, the others when the player switches to them).
    LanguageMap data;
    // Per language, the files merged since its texts were last decoded, in merge order.
    std::unordered_map<std::string, std::vector<PendingTexts>> pending;
    KVKit::Event<const std::string&, const std::string&> languageChange;
    // Guards the event's listener list; recursive so that a listener may unsubscribe itself.
    std::recursive_mutex listenersMutex;
    std::optional<bool> debugTextsOverride;
};

// Built on first use, so it can also be reached while other static objects are being initialised.
State& S() {
    static State state;
    return state;
}

// The language's texts with every file merged into them so far, in merge order (the first text of
// a key wins); null for a language never merged.
TextMap* Texts(const std::string& language) {
    TextMap* texts = S().data.Find(language);
    if (!texts) return nullptr;
    auto it = S().pending.find(language);
    // No pending entry means the map is up to date. DecodedLanguages relies on the same rule, so
    // an entry has to be erased once its files are taken for decoding.
    if (it == S().pending.end()) return texts;
    const std::vector<PendingTexts> files = std::move(it->second);
    S().pending.erase(it);
    for (const auto& file : files) {
        TextMap decoded =
            LocalizationUtils::ParseTexts(std::string_view(*file.file).substr(file.begin, file.end - file.begin));
        // The first file can be moved in whole. Later ones are merged in order: if two files give
        // the same key the texts "a" and then "b", "a" stays.
        if (texts->empty())
            *texts = std::move(decoded);
        else
            LocalizationUtils::MergeDictionaries(*texts, decoded);
    }
    return texts;
}

void DecodeAll() {
    for (const std::string& language : S().data.KeyList()) Texts(language);
}

// Parses a "{index[,alignment][:format]}" item starting at text[pos] ('{'); gives its index and
// the end position (one past '}'), or nothing when the text there is not a well-formed item.
std::optional<std::pair<std::size_t, std::size_t>> ParseItem(std::string_view text, std::size_t pos) {
    std::size_t i = pos + 1;
    std::size_t index = 0;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        index = index * 10 + static_cast<std::size_t>(text[i] - '0');
        // Stops long before the index could overflow. The item then counts as malformed and its
        // text is kept as written.
        if (index > 1'000'000) return std::nullopt;
        ++i;
    }
    if (i == digitsStart) return std::nullopt;
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    // Another opening brace before the closing one means this item was never closed. In "{0 {1}"
    // the first brace is refused and copied as plain text, and "{1}" is then parsed on its own.
    // When no further brace exists, find gives npos, which is larger than any position, so the
    // test passes.
    if (text.find('{', i) < close) return std::nullopt;
    return std::pair{index, close + 1};
}

// Fills the items that have an argument and keeps the others (and any malformed brace) as written.
std::string FormatLeniently(std::string_view text, const std::vector<KVKit::FormatArg>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A doubled brace is an escape for one literal brace. It has to be tested before the item
        // check, or the second brace of "{{0}}" would start an item.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            if (auto item = ParseItem(text, i)) {
                const auto [index, end] = *item;
                const std::string_view raw = text.substr(i, end - i);
                if (index < args.size()) {
                    // Re-address the item to the one argument it names.
                    std::string single = "{0";
                    // Keeps everything after the digits, so alignment and format survive: "{2,5}"
                    // becomes "{0,5}" and is formatted with args[2] alone. One bad item therefore
                    // cannot spoil the others.
                    single += raw.substr(raw.find_first_not_of("0123456789", 1));
                    try {
                        out += KVKit::TextFormat::Format(single, std::vector<KVKit::FormatArg>{args[index]});
                    } catch (const KVKit::FormatException&) {
                        out += raw;
                    }
                } else {
                    out += raw;
                }
                i = end;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

// Decodes every language first, so this call gives up the saving of lazy decoding. The reference
// is to the live map, which later merges and Dispose change.
const LanguageMap& Localization::LocalizationData() {
    DecodeAll();
    return S().data;
}

LocalizationCultureInfo Localization::FallbackLanguage() {
    return *LocalizationCultureInfo::Find(Engine::SystemLanguage::English);
}

void Localization::Init(std::string_view path) {
    // Only the path form is skipped when texts are present; the form taking a text asset always
    // merges. A failed load leaves the state empty, so a later call tries again.
    if (IsInit()) return;
    const std::string resourcePath = path.empty() ? std::string(DEFAULT_LOCALIZATION_PATH) : std::string(path);
    const auto text = Engine::Resources::LoadText(resourcePath);
    if (!text) {
        Engine::Debug::LogError(
            KVKit::TextFormat::Format("Couldn't find default localization file at path: {0}", resourcePath));
        return;
    }
    AddLocalizationStrings(*text);
}

void Localization::Init(const Engine::TextAsset& textFile) { AddLocalizationStrings(textFile); }

void Localization::AddLocalizationStrings(const Engine::TextAsset& textFile) {
    AddLocalizationStrings(std::string_view(textFile.text()));
}

void Localization::AddLocalizationStrings(std::string_view jsonText) {
    // The whole file is checked now (a malformed one throws before anything is merged); each
    // language's texts are decoded when that language is first read.
    auto file = std::make_shared<const std::string>(jsonText);
    const auto spans = LocalizationUtils::IndexLanguages(*file);
    for (const auto& span : spans) {
        // The empty map makes the language count as known at once: IsInit, Languages and
        // SetCurrentLanguage see it although nothing is decoded yet.
        if (!S().data.Contains(span.language)) S().data.Add(span.language, TextMap{});
        S().pending[span.language].push_back({file, span.begin, span.end});
    }
    RaiseMerged();
}

void Localization::AddLocalizationStrings(const LanguageMap& strings) {
    for (const auto& [language, texts] : strings) {
        // Texts() decodes the pending files before the merge. Merging into the undecoded map would
        // let these strings win over files that were added earlier.
        if (TextMap* known = Texts(language))
            LocalizationUtils::MergeDictionaries(*known, texts);
        else
            S().data.Add(language, texts);
    }
    RaiseMerged();
}

// Reports a merge as a change from the current language to itself, so listeners can show their
// texts again. Without listeners the language is not resolved at all, because CurrentLanguage may
// store a preference as a side effect.
void Localization::RaiseMerged() {
    bool hasListeners;
    {
        std::lock_guard lock(S().listenersMutex);
        hasListeners = S().languageChange.Count() > 0;
    }
    if (hasListeners) {
        const std::string current = CurrentLanguage();
        RaiseLanguageChange(current, current);
    }
}

// Texts already present for a key win over the added ones. No listener is notified here, unlike in
// AddLocalizationStrings.
void Localization::AddLocalizationStringsToCurrentLanguage(const TextMap& strings) {
    const std::string current = CurrentLanguage();
    TextMap* texts = Texts(current);
    if (!texts) {
        Engine::Debug::LogError("Language '" + current + "' was not found in localization data. Cannot add texts.");
        return;
    }
    LocalizationUtils::MergeDictionaries(*texts, strings);
}

// An empty string means no data or an empty key. Nothing means the text is missing while debug
// texts are off; with them on, a marked form of the key is returned instead.
std::optional<std::string> Localization::Get(const std::string& key) {
    if (!IsInit()) {
        Engine::Debug::LogError("Localization has not been initialized");
        return std::string();
    }
    if (key.empty()) return std::string();

    const std::string language = CurrentLanguage();
    if (const TextMap* texts = Texts(language)) {
        if (const std::string* text = texts->Find(key)) return *text;
        Engine::Debug::LogError("Key " + key + " was not found in language " + language);
        // With debug texts on, the fallback language is not tried, so a missing translation stays
        // visible. With them off, a key found only in the fallback language shows that language's
        // text.
        if (!DebugTexts()) {
            if (const TextMap* fallback = Texts(GetFallbackLanguage()))
                if (const std::string* text = fallback->Find(key)) return *text;
        }
    } else {
        Engine::Debug::LogError("Language '" + language +
                                "' was not found in localization data. Returning to default.");
        SetCurrentLanguage(GetDefaultLanguage());
    }
    return GetLocalizationErrorString(key);
}

std::string Localization::GetAndFormat(const std::string& key, const std::vector<std::string>& args) {
    const auto text = Get(key);
    if (!text || text->empty()) return std::string();
    const std::vector<KVKit::FormatArg> formatArgs(args.begin(), args.end());
    try {
        return KVKit::TextFormat::Format(*text, formatArgs);
    } catch (const KVKit::FormatException& e) {
        // Texts come with downloaded content: a text that asks for more values than the screen
        // gives (or is malformed) still shows, with what could not be filled left as written.
        Engine::Debug::LogWarning("Text of key " + key + " could not be formatted with " + std::to_string(args.size()) +
                                  " values: " + e.what());
        return FormatLeniently(*text, formatArgs);
    }
}

// Looks in the current language only, so it can give false for a key that Get still answers from
// the fallback language.
bool Localization::Contains(const std::string& key) {
    if (!IsInit()) {
        Engine::Debug::LogError("Localization has not been initialized");
        return false;
    }
    const TextMap* texts = Texts(CurrentLanguage());
    return texts && texts->Contains(key);
}

bool Localization::IsInit() { return !S().data.empty(); }

std::optional<std::vector<std::string>> Localization::Languages() {
    if (S().data.empty()) return std::nullopt;
    return S().data.KeyList();
}

std::optional<std::vector<std::string>> Localization::Keys() {
    if (S().data.empty()) return std::nullopt;
    // The first merged language stands for all; keys found only in other languages are not listed.
    return Keys(S().data.front().first);
}

std::optional<std::vector<std::string>> Localization::Keys(const std::string& language) {
    const TextMap* texts = Texts(language);
    if (!texts) return std::nullopt;
    return texts->KeyList();
}

std::vector<std::string> Localization::DecodedLanguages() {
    std::vector<std::string> decoded;
    for (const auto& [language, texts] : S().data)
        if (!S().pending.contains(language)) decoded.push_back(language);
    return decoded;
}

std::string Localization::CurrentLanguage() {
    const std::string stored = Engine::PlayerPrefs::GetString(CURRENT_LANGUAGE_PREF_KEY);
    // A stored language that is not merged is passed over, and GetDefaultLanguage then overwrites
    // the preference. The file holding the player's language must therefore be merged before
    // anything asks for the current one.
    if (!stored.empty() && S().data.Contains(stored)) return stored;
    return GetDefaultLanguage();
}

void Localization::SetCurrentLanguage(const std::string& language) {
    if (!IsInit() || !S().data.Contains(language)) return;
    // Must be read before the preference is written, or the old and new language would be the
    // same.
    const std::string old = CurrentLanguage();
    Engine::PlayerPrefs::SetString(CURRENT_LANGUAGE_PREF_KEY, language);
    RaiseLanguageChange(old, language);
}

int Localization::AddLanguageChangeListener(LanguageChangeListener listener) {
    std::lock_guard lock(S().listenersMutex);
    return S().languageChange.Subscribe(std::move(listener));
}

void Localization::RemoveLanguageChangeListener(int token) {
    std::lock_guard lock(S().listenersMutex);
    S().languageChange.Unsubscribe(token);
}

// Listeners, the stored language and the debug override are kept. As IsInit is false afterwards,
// Init with a path loads again.
void Localization::Dispose() {
    S().data = LanguageMap();
    S().pending.clear();
}

void Localization::SetDebugTextsOverride(std::optional<bool> debugTexts) { S().debugTextsOverride = debugTexts; }

std::string Localization::GetDefaultLanguage() {
    if (!IsInit()) {
        Engine::Debug::LogError("Localization not initialized. Cannot get default language.");
        return std::string();
    }
    const auto device = LocalizationCultureInfo::Current();
    std::string language = GetLocalizationStringFromCultureInfo(device);
    if (language.empty()) {
        Engine::Debug::Log("The system language was recognized as " + (device ? device->FullName : std::string()) +
                           " but there is no localization for the language configured.");
        language = GetFallbackLanguage();
    }
    // The first resolution fixes the choice: later changes of the device language are not followed.
    Engine::PlayerPrefs::SetString(CURRENT_LANGUAGE_PREF_KEY, language);
    return language;
}

// May return a name that has no merged texts, so callers have to expect null from Texts().
std::string Localization::GetFallbackLanguage() {
    std::string language = GetLocalizationStringFromCultureInfo(FallbackLanguage());
    return language.empty() ? FallbackLanguage().Name : language;
}

std::string Localization::GetLocalizationStringFromCultureInfo(const std::optional<LocalizationCultureInfo>& culture) {
    if (!culture) return std::string();
    // Files may name a language by either form; the Name form wins when both are present.
    if (S().data.Contains(culture->Name)) return culture->Name;
    if (S().data.Contains(culture->FullName)) return culture->FullName;
    Engine::Debug::LogError("There is no such language initialized: " + culture->Name + "/" + culture->FullName);
    return std::string();
}

std::optional<std::string> Localization::GetLocalizationErrorString(const std::string& key) {
    if (!DebugTexts()) return std::nullopt;
    return KVKit::TextFormat::Format(COLOR_TEXT_FORMAT, key, "FF0000FF");
}

// An override of false differs from no override: the first turns debug texts off even in a debug
// build, the second follows the build.
bool Localization::DebugTexts() { return S().debugTextsOverride.value_or(KVKit::BuildConfig::DebugBuild()); }

void Localization::RaiseLanguageChange(const std::string& oldLanguage, const std::string& newLanguage) {
    // Held while the listeners run, so a removal from another thread waits until the notification
    // has ended.
    std::lock_guard lock(S().listenersMutex);
    S().languageChange.Invoke(oldLanguage, newLanguage);
}

}  // namespace OstrelLocalization::UI
