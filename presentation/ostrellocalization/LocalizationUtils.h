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

class LocalizationUtils {
public:
    // Reads a text file: one JSON object from language to an object from key to text.
    // Malformed JSON or a value of another shape throws the JSON reader's error.
    static LanguageMap ParseJson(std::string_view text);

    // Adds the source's entries to the target: a new key is adopted whole, a known key whose
    // value is a map is merged by the same rule, and a known text stays as it is, so the first
    // text of a key wins.
    static void MergeDictionaries(LanguageMap& target, const LanguageMap& source);
    static void MergeDictionaries(TextMap& target, const TextMap& source);
};

}  // namespace OstrelLocalization::UI
