#pragma once
#include <cstdint>
#include <string>

namespace Platform {

// Where the ad-mediation SDK puts a banner.
enum class BannerPosition { TopCenter = 0, BottomCenter = 1 };

// An RGBA colour for the banner's background, 0 to 255 a channel.
struct BannerColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const BannerColor&) const = default;
};

// The ad-mediation SDK's banner: one banner per ad unit, drawn by the SDK over the game.
class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, BannerColor color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
};

}  // namespace Platform
