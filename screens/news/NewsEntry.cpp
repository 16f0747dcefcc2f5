/*
 * Turns a bundle's JSON record into a checked NewsEntry, then adds its picture. Parse handles the
 * text alone and throws on a bad record; Read calls it first and then looks up the named picture
 * in the same bundle. A bad record therefore yields no entry, while a missing picture costs only a
 * warning.
 */
#include "screens/news/NewsEntry.h"

#include <nlohmann/json.hpp>

#include "content/config/ContentParseError.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/core/Debug.h"
#include "screens/levelselect/LevelPictures.h"

namespace Quintara::News {

namespace {

using Content::ContentParseError;

std::string RequiredText(const nlohmann::json& record, const char* name) {
    const auto it = record.find(name);
    // A missing member, a non-string and an empty string all fail alike, so callers can rely on a
    // non-empty result.
    if (it == record.end() || !it->is_string() || it->get<std::string>().empty())
        throw ContentParseError(std::string("the news entry needs a text \"") + name + "\"");
    return it->get<std::string>();
}

}  // namespace

std::shared_ptr<NewsEntry> NewsEntry::Parse(std::string_view json) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    const auto record = nlohmann::json::parse(json, nullptr, false);
    if (!record.is_object()) throw ContentParseError("the news entry is not a JSON object");
    auto entry = std::make_shared<NewsEntry>();
    try {
        entry->UniqueId = RequiredText(record, "UniqueId");
        entry->TitleLocaleKey = RequiredText(record, "TitleLocaleKey");
        entry->ContentsLocaleKey = RequiredText(record, "ContentsLocaleKey");
        // Optional members fall back only when absent: no picture, enabled, priority 0, no reward,
        // amount 0. One that is present with the wrong type, such as "IsEnabled": "yes", throws
        // and is reported by the catch below.
        entry->ImageName = record.value("ImageSprite", std::string());
        entry->IsEnabled = record.value("IsEnabled", true);
        entry->OrderPriority = record.value("OrderPriority", 0);
        const std::string reward = record.value("Reward", std::string("None"));
        if (reward == "Coins")
            entry->Reward = RewardType::Coins;
        else if (reward != "None")
            throw ContentParseError("the news entry's reward \"" + reward + "\" is neither None nor Coins");
        entry->Amount = record.value("Amount", 0);
    } catch (const nlohmann::json::exception& e) {
        throw ContentParseError(std::string("the news entry has a member of the wrong type: ") + e.what());
    }
    // Zero passes, and the check applies whatever the reward is.
    if (entry->Amount < 0) throw ContentParseError("the news entry's amount is negative");
    return entry;
}

}  // namespace Quintara::News

namespace Quintara::Content {

std::shared_ptr<News::NewsEntry> BundleAssetTraits<News::NewsEntry>::Read(const Engine::JsonAsset& asset,
                                                                          const Engine::AssetBundle& bundle) {
    auto entry = News::NewsEntry::Parse(asset.text());
    if (!entry->ImageName.empty()) {
        entry->ImageSprite =
            LevelSelect::LevelPictures::FromAsset(bundle.LoadAsset<Engine::SpriteAsset>(entry->ImageName));
        if (!entry->ImageSprite)
            Engine::Debug::LogWarning("[NewsEntry] " + entry->UniqueId + " has no picture " + entry->ImageName + ".");
    }
    return entry;
}

}  // namespace Quintara::Content
