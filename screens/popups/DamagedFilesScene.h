#pragma once
#include <string>

namespace Quintara::Popups {

// The screen a start-up or a screen opens when the game's own files cannot be read (the manifest,
// the classic campaign and its fallback, the package of the level being opened, the sprites, the
// texts): it says the files are damaged and to reinstall. It is drawn without sprites, in plain
// panels of the look's palette, and with the texts of the localization when it has them, else in
// built-in English, so that it reads whichever bundle is the damaged one.
// Registered as ("damaged-files", "DamagedFiles").
class DamagedFilesScene {
public:
    DamagedFilesScene() = delete;

    static constexpr const char* TitleKey = "DamagedFilesTitleLocaleKey";
    static constexpr const char* MessageKey = "DamagedFilesMessageLocaleKey";
    static constexpr const char* FallbackTitle = "The game's files are damaged";
    static constexpr const char* FallbackMessage =
        "Some of the files the game needs cannot be read. Please reinstall the game to play again.";

    static void Register();
    // The key's text in the current language; the built-in English one when the texts lack it.
    static std::string Text(const std::string& key, const std::string& fallback);
};

}  // namespace Quintara::Popups
