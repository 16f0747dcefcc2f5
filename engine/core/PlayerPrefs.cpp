/*
 * Keeps typed settings in memory and mirrors them to one JSON file. The first getter, setter or
 * key call reads the file through Loaded into a shared Store; setters and deletions then change
 * only memory and mark it dirty, and Save writes the whole state out. Entries that cannot be read
 * wait in kept and are merged back on saving. When the file itself must not be replaced, keepFile
 * holds the reason, and Save refuses until Unload resets the state.
 */
#include "engine/core/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Debug.h"
#include "engine/core/OwnedFile.h"
#include "engine/core/Utf8.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

using Value = std::variant<std::int64_t, float, std::string>;
using Json = nlohmann::json;

// The file's sections, in the order of Value's alternatives.
constexpr const char* kSections[] = {"ints", "floats", "strings"};
constexpr const char* kFileName = "playerprefs.json";
// Preferences are small; a bigger file is not theirs to load.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
// Entries not readable listed one a line, then a count of the rest.
constexpr std::size_t kMaxNotes = 10;

struct Store {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value, std::less<>> values;
    // What the file held that no getter reads, written back as found: entries of a wrong type or
    // out of range, a key's entry in a second section, members that are not sections.
    Json kept = Json::object();
    // Why the file must not be written over in this run; empty when it may.
    std::string keepFile;
    // Save may be called again and again while keepFile is set; this limits its warning to one.
    bool keepFileLogged = false;
    // The save failure last logged, so that a failing folder is not logged at every attempt.
    std::string lastSaveError;
    // Keys GetInt has already warned about; emptied with the rest of the Store.
    std::set<std::string, std::less<>> rangeWarned;
};

// Gives the store without reading the file, for callers that must not trigger a load.
Store& State() {
    static Store store;
    return store;
}

fs::path FilePath() { return Application::PersistentDataPath() / kFileName; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "a number", "an array" ... for a line about an entry.
std::string Kind(const Json& value) {
    const std::string name = value.type_name();
    // The type name is "null" here, which reads better without an article.
    if (value.is_null()) return name;
    return (name[0] == 'a' || name[0] == 'o' ? "an " : "a ") + name;
}

// The value an entry of `section` holds, or why it holds none.
std::optional<Value> Typed(int section, const Json& value, std::string& why) {
    switch (section) {
        case 0:
            // The parser stores non-negative whole numbers as unsigned, and get<int64_t> would
            // wrap a large one to a negative. 9223372036854775807 passes, 9223372036854775808 is
            // refused.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) {
                why = "is beyond 64 bits";
                return std::nullopt;
            }
            if (value.is_number_integer()) return Value(value.get<std::int64_t>());
            // Numbers written with a fraction or an exponent, such as 1.5 or 1e3, parse as
            // floating point and end here, as do whole numbers too large for 64 unsigned bits.
            why = value.is_number() ? "is not a whole number of 64 bits" : "is " + Kind(value) + ", not a whole number";
            return std::nullopt;
        case 1:
            if (value.is_number()) {
                const double number = value.get<double>();
                // Tested as a double before narrowing, because converting an out-of-range double
                // to float is undefined. 1e39 is refused, as a float ends near 3.4e38.
                if (std::fabs(number) <= std::numeric_limits<float>::max()) return Value(static_cast<float>(number));
                why = "is beyond the range of a float";
                return std::nullopt;
            }
            why = "is " + Kind(value) + ", not a number";
            return std::nullopt;
        default:
            if (value.is_string()) return Value(value.get<std::string>());
            why = "is " + Kind(value) + ", not a text";
            return std::nullopt;
    }
}

// A float widens to double exactly, so it reads back as the same float, though the file shows more
// digits: 0.1f is written as 0.10000000149011612.
Json ToJson(const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const auto* f = std::get_if<float>(&value)) return *f;
    return std::get<std::string>(value);
}

// Fills the store from the file's text. Throwing condemns the whole file, while a single bad entry
// only goes to kept with a note. The store may be partly filled when this throws, so the caller
// has to clear it.
void Parse(const std::string& text, Store& store, std::vector<std::string>& notes) {
    // The entries no getter reads are copied into `kept`, a copy that recurses once a level.
    if (const auto tooDeep = RefusedJsonNesting(text)) throw std::runtime_error(*tooDeep);
    const Json doc = Json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("not an object");
    // All members are checked before an entry is read, so a section that is not an object rejects
    // the file.
    for (const auto& [name, member] : doc.items()) {
        const bool section = std::find(std::begin(kSections), std::end(kSections), name) != std::end(kSections);
        if (section && !member.is_object()) throw std::runtime_error(Quoted(name) + " is not an object");
        if (!section) {
            store.kept[name] = member;
            notes.push_back(Quoted(name) + " is not a section of the preferences");
        }
    }
    for (int s = 0; s < 3; ++s) {
        auto it = doc.find(kSections[s]);
        if (it == doc.end()) continue;
        for (const auto& [key, value] : it->items()) {
            const std::string where = Quoted(kSections[s]) + "." + Quoted(key);
            std::string why;
            std::optional<Value> typed = Typed(s, value, why);
            if (!typed) {
                store.kept[kSections[s]][key] = value;
                notes.push_back(where + " " + why);
                continue;
            }
            // As before, the later section wins; the earlier entry stays in the file.
            if (auto old = store.values.find(key); old != store.values.end()) {
                // With "a" as 1 in ints and 2.5 in floats, 1 moves to kept under ints and 2.5
                // becomes the value. This must come before the assignment below, which overwrites
                // the old value and its type.
                store.kept[kSections[old->second.index()]][key] = ToJson(old->second);
                notes.push_back(where + " is also in " + Quoted(kSections[old->second.index()]) +
                                ", which is not read");
            }
            store.values[key] = std::move(*typed);
        }
    }
}

void Load(Store& store) {
    fs::path path;
    try {
        path = FilePath();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[PlayerPrefs] no data folder: ") + e.what());
        return;
    }
    const OwnedFile::ReadResult file = OwnedFile::Read(path, kMaxFileBytes);
    // keepFile stays empty, so the first Save with changes creates the file.
    if (file.status == OwnedFile::ReadStatus::Missing) return;
    if (file.status == OwnedFile::ReadStatus::Refused) {
        store.keepFile = path.string() + " could not be read (" + file.reason + ")";
        Debug::LogWarning("[PlayerPrefs] cannot read " + path.string() + ": " + file.reason +
                          "; it is left as it is and the preferences start empty, unsaved, for this run");
        return;
    }
    std::size_t replaced = 0;
    // Done before parsing because the JSON parser rejects invalid UTF-8, and one bad byte would
    // make the whole file count as corrupt.
    const std::string text = ReplaceInvalidUtf8(file.bytes, &replaced);
    std::vector<std::string> notes;
    try {
        Parse(text, store, notes);
    } catch (const std::exception& e) {
        // Drops what Parse stored before it threw, so that no half-read file is used or saved.
        store.values.clear();
        store.kept = Json::object();
        std::string error;
        if (const auto aside = OwnedFile::KeepAside(path, error)) {
            Debug::LogWarning("[PlayerPrefs] " + path.string() + " is corrupt (" + e.what() + "); kept as " +
                              aside->string() + ", the preferences start empty");
        } else {
            // The only copy is still at the path, so saving is blocked for as long as this store
            // lives.
            store.keepFile = path.string() + " is corrupt and could not be kept aside";
            Debug::LogError("[PlayerPrefs] " + path.string() + " is corrupt (" + e.what() +
                            ") and cannot be kept aside (" + error +
                            "); the preferences start empty, unsaved, and the file is left as it is");
        }
        return;
    }
    if (replaced > 0)
        Debug::LogWarning("[PlayerPrefs] " + path.string() + ": " + std::to_string(replaced) +
                          " invalid UTF-8 sequences read as U+FFFD");
    // With 13 notes, ten are listed here and the line after the loop reports 3 more.
    for (std::size_t i = 0; i < notes.size() && i < kMaxNotes; ++i)
        Debug::LogWarning("[PlayerPrefs] " + path.string() + ": " + notes[i] + "; kept in the file as found");
    if (notes.size() > kMaxNotes)
        Debug::LogWarning("[PlayerPrefs] " + path.string() + ": " + std::to_string(notes.size() - kMaxNotes) +
                          " more entries are not readable; kept in the file as found");
}

Store& Loaded() {
    Store& store = State();
    if (store.loaded) return store;
    store = Store{};
    // Set before the outcome is known, so a missing or refused file is not read again at every
    // call; only Unload leads to another attempt.
    store.loaded = true;
    Load(store);
    return store;
}

// The player's own value replaces whatever the file held under the key.
void ForgetKept(Store& store, std::string_view key) {
    // Every section is searched, not just the new value's own. If a text under the key stayed in
    // strings after SetInt, both would be saved and the text would win at the next load.
    for (const char* section : kSections)
        if (auto it = store.kept.find(section); it != store.kept.end()) it->erase(std::string(key));
}

// T must be exactly the stored alternative: nothing is converted, so reading a whole number as a
// float gives the fallback.
template <class T>
T Read(std::string_view key, T fallback) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

// Changes memory only. A value of another type replaces the old one, which moves the key to
// another section at the next save. Writing an equal value still marks the store dirty.
void Write(std::string_view key, Value value) {
    Store& store = Loaded();
    ForgetKept(store, key);
    auto it = store.values.find(key);
    if (it == store.values.end())
        store.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    store.dirty = true;
}

// Logs a save failure once until a save succeeds.
bool SaveFailed(Store& store, const std::string& message) {
    // Comparing the text silences a repeated failure but still lets a different one be logged.
    if (store.lastSaveError != message) Debug::LogError(message);
    store.lastSaveError = message;
    return false;
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Write(key, std::int64_t(value)); }

// The range test can fail only for a stored number, such as 3000000000, since a default widened
// from int always fits.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const std::int64_t value = Read<std::int64_t>(key, defaultValue);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return static_cast<int>(value);
    Store& store = State();
    if (store.rangeWarned.insert(std::string(key)).second)
        Debug::LogWarning("[PlayerPrefs] " + Quoted(key) + " holds " + std::to_string(value) +
                          ", which does not fit an int; read as the default, kept as it is");
    return defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& store = Loaded();
    if (store.values.find(key) != store.values.end()) return true;
    // Unreadable entries count as present, so this can be true for a key whose getters all give
    // the default.
    for (const char* section : kSections)
        if (auto it = store.kept.find(section); it != store.kept.end() && it->contains(key)) return true;
    return false;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    // An unknown key leaves the store clean and causes no needless save.
    if (!HasKey(key)) return;
    ForgetKept(store, key);
    if (auto it = store.values.find(key); it != store.values.end()) store.values.erase(it);
    store.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    store.values.clear();
    // Only the three sections are removed from kept; other members of the file survive and are
    // written back.
    for (const char* section : kSections) store.kept.erase(section);
    store.dirty = true;
}

bool PlayerPrefs::Save() {
    Store& store = State();
    // Uses State, so saving before anything was read neither loads the file nor replaces it with
    // an empty one.
    if (!store.loaded || !store.dirty) return true;
    if (!store.keepFile.empty()) {
        if (!store.keepFileLogged)
            Debug::LogWarning("[PlayerPrefs] not saving: " + store.keepFile + " and is left as it is");
        store.keepFileLogged = true;
        return false;
    }
    fs::path path;
    try {
        path = FilePath();
    } catch (const std::exception& e) {
        return SaveFailed(store, std::string("[PlayerPrefs] cannot save: ") + e.what());
    }
    // Starts from the kept entries and lays the values over them. The two never hold the same key
    // in the same section, so nothing kept is lost.
    Json doc = store.kept;
    for (const char* section : kSections)
        if (!doc.contains(section)) doc[section] = Json::object();
    for (const auto& [key, value] : store.values) doc[kSections[value.index()]][key] = ToJson(value);
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    const std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string error;
    if (!OwnedFile::WriteAtomically(path, text, error))
        return SaveFailed(store, "[PlayerPrefs] cannot write " + path.string() + ": " + error);
    // Reached only after a successful write; a failure leaves the store dirty, so the next Save
    // tries again.
    store.dirty = false;
    store.lastSaveError.clear();
    return true;
}

bool PlayerPrefs::HasUnsavedChanges() { return State().dirty; }

// Also clears keepFile and the record of logged warnings, so a file refused earlier gets a new
// chance.
void PlayerPrefs::Unload() { State() = Store{}; }

}  // namespace Engine
