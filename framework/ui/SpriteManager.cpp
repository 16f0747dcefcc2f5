/*
 * Turns the screen's height into one of three picture sizes and loads sprites from the folder of
 * that size. The chosen size and its two scale factors are statics, so one manager's start decides
 * them for every later LoadSprite call. A load strips size folders from the path when asked to,
 * inserts the current one and reads the PNG it resolves to. While the size is still general, the
 * path is used as it stands.
 */
#include "framework/ui/SpriteManager.h"

#include <cctype>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "framework/log/LogManagement.h"

namespace KVKit {

ApplicationResolution SpriteManager::currentResolution = ApplicationResolution::general;
float SpriteManager::inverseScaleFactor = 1.0f;
float SpriteManager::scaleFactor_ = 1.0f;

namespace {

// The result holds at least one part, even for an empty path, so GetLocation can take back()
// unchecked. The views point into the text behind `path`, which must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

const char* FolderOf(ApplicationResolution variant) {
    switch (variant) {
        case ApplicationResolution::hd:
            return "HD";
        case ApplicationResolution::sd:
            return "SD";
        case ApplicationResolution::ld:
            return "LD";
        case ApplicationResolution::general:
            return "GENERAL";
    }
    return "";
}

}  // namespace

void SpriteManager::SetResolutionVariant() {
    const int height = Engine::Screen::height();
    if (height > 1136) {
        currentResolution = ApplicationResolution::hd;
        scaleFactor_ = 1.0f;
        inverseScaleFactor = 0.25f;
    } else if (height > 568) {
        currentResolution = ApplicationResolution::sd;
        scaleFactor_ = 0.5f;
        inverseScaleFactor = 0.5f;
    } else {
        currentResolution = ApplicationResolution::ld;
        scaleFactor_ = 0.25f;
        inverseScaleFactor = 1.0f;
    }
}

std::string SpriteManager::GetLocation(std::string_view path, ApplicationResolution variant) {
    const auto parts = Split(path);
    std::string location;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        location += parts[i];
        location += '/';
    }
    location += FolderOf(variant);
    location += '/';
    location += parts.back();
    return location;
}

// "general" is not a size folder here although FolderOf has a name for it, so CleanPath keeps such
// a part.
bool SpriteManager::IsVariantFolder(std::string_view folderName) {
    std::string lower(folderName);
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "hd" || lower == "sd" || lower == "ld";
}

std::string SpriteManager::CleanPath(std::string_view path) {
    const auto parts = Split(path);
    std::string clean;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A dropped folder takes only its own separator with it: "Icons/HD/star" gives
        // "Icons/star", while "Icons/hd" ends as "Icons/".
        if (IsVariantFolder(parts[i])) continue;
        clean += parts[i];
        if (i + 1 < parts.size()) clean += '/';
    }
    return clean;
}

std::shared_ptr<Engine::Sprite> SpriteManager::LoadSprite(std::string_view path, bool dirtyPath) {
    const std::string clean = dirtyPath ? CleanPath(path) : std::string(path);
    const std::string location =
        currentResolution == ApplicationResolution::general ? clean : GetLocation(clean, currentResolution);
    const auto file = Engine::Resources::ResolvePicture(location);
    if (!file) {
        LogManagement::LogError("SpriteManager", "No sprite resource " + location);
        return nullptr;
    }
    std::string error;
    auto sprite = Engine::Sprite::LoadPng(*file, &error);
    if (!sprite) {
        LogManagement::LogError("SpriteManager", "Cannot load sprite " + location + ": " + error);
        return nullptr;
    }
    // The name is the resource location with its size folder, not the path the caller passed.
    sprite->name = location;
    return sprite;
}

void SpriteManager::ResetForTesting() {
    currentResolution = ApplicationResolution::general;
    scaleFactor_ = 1.0f;
    inverseScaleFactor = 1.0f;
}

}  // namespace KVKit
