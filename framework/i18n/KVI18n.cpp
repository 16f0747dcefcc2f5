/*
 * Loads one locale's key-to-text table and translates labels from it. Awake publishes the
 * component as the shared instance and Start fills its table, so lookups made before that, or
 * after a failed load, give back the key. Read and format failures are logged and end in an empty
 * table instead of an exception.
 */
#include "framework/i18n/KVI18n.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/OwnedFile.h"
#include "engine/ui/Text.h"
#include "framework/log/LogManagement.h"

namespace KVKit {

namespace {
constexpr const char* kSource = "KVI18n";
// 1 << 20 is 1,048,576 bytes, the limit handed to the file read.
constexpr std::size_t kMaxStringsBytes = 1 << 20;

// A locale names one folder under Strings/; anything that could leave it is refused.
bool PlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}
}  // namespace

void KVI18n::Awake() { instance_ = this; }

void KVI18n::OnDestroy() {
    // A later component may have taken over the instance; destroying an older one must not clear
    // it.
    if (instance_ == this) instance_ = nullptr;
}

std::string KVI18n::GetText(const std::string& localeKey) {
    if (!instance_) return localeKey;
    const auto found = instance_->strings.find(localeKey);
    return found == instance_->strings.end() ? localeKey : found->second;
}

std::string KVI18n::ReadTextFromStreamingAssets(const std::string& path, const std::string& filename) {
    const auto file = Engine::Application::PackagedContentPath(path + filename);
    auto result = Engine::OwnedFile::Read(file, kMaxStringsBytes);
    if (result.status != Engine::OwnedFile::ReadStatus::Read) {
        LogManagement::LogError(
            kSource, "Cannot read " + file.string() + (result.reason.empty() ? std::string() : ": " + result.reason));
        return {};
    }
    return std::move(result.bytes);
}

void KVI18n::LoadStrings() {
    strings.clear();
    if (!PlainFolderName(locale)) {
        LogManagement::LogError(kSource, "The locale \"" + locale + "\" is not a folder name");
        return;
    }
    const std::string text = ReadTextFromStreamingAssets(std::string(STRINGS_FOLDER) + locale + "/", STRINGS_FILE);
    // Also covers a failed read, which has already been logged.
    if (text.empty()) return;
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // fails the test below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        LogManagement::LogError(kSource, "The strings of \"" + locale + "\" are not a JSON object");
        return;
    }
    std::map<std::string, std::string> loaded;
    // Values that are not strings are kept as their JSON text: 5 becomes "5" and true becomes
    // "true".
    for (const auto& [key, value] : json.items())
        loaded[key] = value.is_string() ? value.get<std::string>() : value.dump();
    strings = std::move(loaded);
}

void KVI18nTextTranslator::OnEnable() {
    try {
        if (textMesh) return;  // no 3D text mesh exists in this engine
        auto* label = gameObject()->GetComponent<Engine::Text>();
        if (label) label->text = KVI18n::GetText(label->text);
    } catch (const std::exception& e) {
        LogManagement::LogError("KVI18nTextTranslator", std::string("KVI18nTextTranslator. ") + e.what());
    }
}

}  // namespace KVKit
