#include "engine/core/PlayerPrefs.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value, std::less<>> values;
};

Store& State() {
    static Store store;
    return store;
}

constexpr const char* kFileName = "playerprefs.json";

fs::path FilePath() { return Application::PersistentDataPath() / kFileName; }

void Parse(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("not an object");
    for (const char* section : {"ints", "floats", "strings"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) throw std::runtime_error(std::string("\"") + section + "\" is not an object");
        for (const auto& [key, value] : it->items()) {
            if (section[0] == 'i' && value.is_number_integer())
                out[key] = value.get<int>();
            else if (section[0] == 'f' && value.is_number())
                out[key] = value.get<float>();
            else if (section[0] == 's' && value.is_string())
                out[key] = value.get<std::string>();
        }
    }
}

Store& Loaded() {
    Store& store = State();
    if (store.loaded) return store;
    store.loaded = true;
    store.dirty = false;
    store.values.clear();
    fs::path path;
    try {
        path = FilePath();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[PlayerPrefs] no data folder: ") + e.what());
        return store;
    }
    std::error_code ec;
    if (!fs::exists(path, ec)) return store;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        Parse(buffer.str(), store.values);
    } catch (const std::exception& e) {
        store.values.clear();
        // Kept aside rather than overwritten by the next save.
        const fs::path aside = path.string() + ".corrupt";
        fs::rename(path, aside, ec);
        Debug::LogWarning("[PlayerPrefs] " + path.string() + " is corrupt (" + e.what() +
                          "); starting empty, kept as " + aside.string());
    }
    return store;
}

template <class T>
T Read(std::string_view key, T fallback) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

void Write(std::string_view key, Value value) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end())
        store.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    store.dirty = true;
}

bool WriteFileAtomically(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Write(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Read<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& store = Loaded();
    return store.values.find(key) != store.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    store.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    store.values.clear();
    store.dirty = true;
}

bool PlayerPrefs::Save() {
    Store& store = State();
    if (!store.loaded || !store.dirty) return true;
    nlohmann::json doc = {{"ints", nlohmann::json::object()},
                          {"floats", nlohmann::json::object()},
                          {"strings", nlohmann::json::object()}};
    for (const auto& [key, value] : store.values) {
        if (const int* i = std::get_if<int>(&value))
            doc["ints"][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            doc["floats"][key] = *f;
        else
            doc["strings"][key] = std::get<std::string>(value);
    }
    fs::path path;
    try {
        path = FilePath();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[PlayerPrefs] cannot save: ") + e.what());
        return false;
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!WriteFileAtomically(path, text)) {
        Debug::LogError("[PlayerPrefs] cannot write " + path.string());
        return false;
    }
    store.dirty = false;
    return true;
}

void PlayerPrefs::Unload() {
    Store& store = State();
    store.loaded = false;
    store.dirty = false;
    store.values.clear();
}

}  // namespace Engine
