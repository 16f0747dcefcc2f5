#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OstrelLocalization::UI {

// A map from text to value that keeps its entries in the order they were first added.
template <class V>
class OrderedTextMap {
public:
    using Entry = std::pair<std::string, V>;

    bool Contains(const std::string& key) const { return index_.contains(key); }
    const V* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    V* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // Adds the entry at the end; a key already present keeps its value (false is returned).
    bool Add(std::string key, V value) {
        if (index_.contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    std::vector<std::string> KeyList() const {
        std::vector<std::string> keys;
        keys.reserve(entries_.size());
        for (const auto& e : entries_) keys.push_back(e.first);
        return keys;
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const Entry& front() const { return entries_.front(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Key → text of one language.
using TextMap = OrderedTextMap<std::string>;
// Language → its texts.
using LanguageMap = OrderedTextMap<TextMap>;

// Where one language's texts lie in a text file: the language and the bytes of its object.
struct LanguageSpan {
    std::string language;
    std::size_t begin = 0;
    std::size_t end = 0;
};

class LocalizationUtils {
public:
    // Reads a text file: one JSON object from language to an object from key to text.
    // Malformed JSON or a value of another shape throws.
    static LanguageMap ParseJson(std::string_view text);

    // Checks the whole text file as ParseJson would (malformed JSON, a value of another shape and
    // invalid UTF-8 throw) without decoding any text, and lists each language's object in the
    // file's order; a language named twice keeps its first place and its last object, as the
    // JSON reader does. ParseTexts then decodes one of them.
    static std::vector<LanguageSpan> IndexLanguages(std::string_view text);
    // The texts of one language object, as IndexLanguages found it in the file.
    static TextMap ParseTexts(std::string_view object);

    // Adds the source's entries to the target: a new key is adopted whole, a known key whose
    // value is a map is merged by the same rule, and a known text stays as it is, so the first
    // text of a key wins.
    static void MergeDictionaries(LanguageMap& target, const LanguageMap& source);
    static void MergeDictionaries(TextMap& target, const TextMap& source);
};

}  // namespace OstrelLocalization::UI
