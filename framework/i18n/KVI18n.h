#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"

namespace KVKit {

// The framework's small string table: one table per locale, read from the app's packaged files
// ("Strings/<locale>/Strings.json", a JSON object of key to text) when the component starts.
// The last one created is `instance`; GetText falls back to the key itself.
class KVI18n : public Engine::Behaviour {
public:
    static constexpr const char* STRINGS_FOLDER = "Strings/";
    static constexpr const char* STRINGS_FILE = "Strings.json";

    // A folder name per language, set in the scene.
    std::string locale;
    std::map<std::string, std::string> strings;

    static KVI18n* instance() { return instance_; }
    static void instance(KVI18n* value) { instance_ = value; }

    // The text of localeKey; the key itself without an instance or when the table lacks it.
    static std::string GetText(const std::string& localeKey);

    // Replaces `strings` with the table of `locale`. A missing or unreadable file, or one that is
    // not a JSON object, leaves `strings` empty (logged).
    void LoadStrings();
    // The text of path + filename among the packaged files; empty when it cannot be read (logged).
    static std::string ReadTextFromStreamingAssets(const std::string& path, const std::string& filename);

protected:
    void Awake() override;
    void Start() override { LoadStrings(); }
    void OnDestroy() override;

private:
    static inline KVI18n* instance_ = nullptr;
};

// Swaps the label on its own object for its translation each time it is enabled: the label's
// authored text is the key.
class KVI18nTextTranslator : public Engine::Behaviour {
public:
    // Translate the object's 3D text mesh instead of its label (the engine has none, so nothing
    // is translated then).
    bool textMesh = false;

protected:
    void OnEnable() override;
};

}  // namespace KVKit
