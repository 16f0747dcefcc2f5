#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "content/bundles/BundleAssetTraits.h"

namespace Engine {
class Sprite;
}

namespace Quintara::News {

enum class RewardType { None = 0, Coins = 1 };

// One announcement of the bundle "news-content": a JSON record under "NewsEntry/", whose
// "ImageSprite" names a picture of the same bundle.
class NewsEntry {
public:
    std::string UniqueId;  // key of the entry's claimed row
    bool IsEnabled = true;
    std::int32_t OrderPriority = 0;  // higher shows first
    std::string TitleLocaleKey;
    std::string ContentsLocaleKey;
    std::string ImageName;                        // the picture's asset name in the bundle
    std::shared_ptr<Engine::Sprite> ImageSprite;  // null when the picture is missing or broken
    RewardType Reward = RewardType::None;
    std::int32_t Amount = 0;  // soft currency of a coin reward

    // Throws Content::ContentParseError on a record that is not an announcement (no id, no
    // keys, an unknown reward, a negative amount).
    static std::shared_ptr<NewsEntry> Parse(std::string_view json);
};

}  // namespace Quintara::News

namespace Quintara::Content {

template <>
struct BundleAssetTraits<News::NewsEntry> {
    static constexpr std::string_view Folder = "NewsEntry";
    // The record with its picture from the same bundle.
    static std::shared_ptr<News::NewsEntry> Read(const Engine::JsonAsset& asset, const Engine::AssetBundle& bundle);
};

}  // namespace Quintara::Content
