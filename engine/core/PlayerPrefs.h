#pragma once
#include <string>
#include <string_view>

namespace Engine {

// Small typed settings kept in "playerprefs.json" in the persistent data folder, read on first
// use under the rule of OwnedFile:
// - a file that cannot be read (permission denied, not a regular file, more than 4 MiB) is left
//   as it is: the settings start empty and are never written over it in this run;
// - a corrupt one is kept aside ("playerprefs.json.corrupt", ".corrupt.1" ...) and the settings
//   start empty; when keeping it aside fails, it is not written over either;
// - an entry no getter can read (a wrong type, a whole number beyond 64 bits) is warned about once
//   and written back as found; invalid UTF-8 in a text reads as U+FFFD.
// Whole numbers are kept with 64 bits; GetInt of one that does not fit an int warns once and gives
// the default. Save writes the file atomically; the frame loop saves changes at most once a second
// and on quit. A key holds one type at a time; reading it as another type gives the default.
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
    // Returns false (logged once until a save succeeds) when the file could not or must not be
    // written.
    static bool Save();
    // Whether there are changes Save has not written yet.
    static bool HasUnsavedChanges();

    // Forgets the loaded settings without saving; the next use reads the file again.
    static void Unload();
};

}  // namespace Engine
