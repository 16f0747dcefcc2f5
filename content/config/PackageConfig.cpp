/*
 * Parses package configurations and answers lookups on them. Parse checks the id and bundle names,
 * fills the optional fields with defaults where they are absent, and resolves the icon last, when
 * its name is known. GetLevelIndex and GetTitleLocaleKey compute their results from LevelIds and
 * Id at each call, so they follow later changes to those fields.
 */
#include "content/config/PackageConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/config/ConfigJson.h"
#include "content/config/ContentNames.h"
#include "content/config/ContentParseError.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAsset.h"

namespace Quintara::Content {

int PackageConfig::GetLevelIndex(std::string_view levelId) const {
    auto it = std::find(LevelIds.begin(), LevelIds.end(), levelId);
    return it == LevelIds.end() ? -1 : static_cast<int>(it - LevelIds.begin());
}

std::string PackageConfig::GetTitleLocaleKey() const {
    std::string key = "ContentLobby";
    for (const char c : Id)
        if (c != '_') key += c;
    return key + "TitleLocaleKey";
}

namespace {

Engine::Color ReadColor(const nlohmann::json& object) {
    auto it = object.find("Color");
    // No color means white, while a list of the wrong length is an error.
    if (it == object.end() || it->is_null()) return Engine::Color::white();
    if (!it->is_array() || it->size() != 4)
        throw ContentParseError("\"Color\" must be a list of four numbers (red, green, blue, alpha)");
    float channels[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& channel = (*it)[i];
        if (!channel.is_number()) throw ContentParseError("\"Color\" must be a list of four numbers");
        // Out-of-range channels are clamped, not refused: [1.5, -0.2, 0.5, 1] becomes 1, 0, 0.5,
        // 1.
        channels[i] = std::clamp(channel.get<float>(), 0.0f, 1.0f);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::shared_ptr<PackageConfig> PackageConfig::Parse(std::string_view json, const Engine::AssetBundle* bundle) {
    const auto object = ConfigJson::ParseObject(json, "the package configuration");
    auto config = std::make_shared<PackageConfig>();
    config->Id = ConfigJson::RequiredString(object, "Id");
    if (!IsSafeBundleName(config->Id)) throw ContentParseError("the package id '" + config->Id + "' is not usable");
    config->DependentAssetBundles = ConfigJson::NameList(object, "DependentAssetBundles");
    config->Color = ReadColor(object);
    // Level ids are read as plain texts, without the name check that the package id and the bundle
    // names must pass.
    config->LevelIds = ConfigJson::StringList(object, "LevelIds");
    config->Icon.Name = ConfigJson::OptionalString(object, "Icon");
    config->Price = ConfigJson::OptionalInt(object, "Price", 0);
    config->StarsToUnlock = ConfigJson::OptionalInt(object, "StarsToUnlock", 0);
    // Without a bundle or an icon name the sprite stays null and only the name is kept.
    if (bundle && !config->Icon.Name.empty())
        config->Icon.Sprite = bundle->LoadAsset<Engine::SpriteAsset>("icons/" + config->Icon.Name + ".png");
    return config;
}

}  // namespace Quintara::Content
