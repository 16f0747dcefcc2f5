#pragma once
#include <string>
#include <string_view>

namespace Engine {

// Small typed settings kept in "playerprefs.json" in the persistent data folder. Loaded on first
// use (a corrupt file is logged and the settings start empty); Save writes a temporary file and
// renames it over the old one, so a crash mid-write keeps the previous file. The frame loop saves
// on quit. A key holds one type at a time; reading it as another type gives the default.
class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Returns false (logged) when the file could not be written.
    static bool Save();

    // Forgets the loaded settings without saving; the next use reads the file again.
    static void Unload();
};

}  // namespace Engine
