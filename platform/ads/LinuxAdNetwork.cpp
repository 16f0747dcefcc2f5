#include "platform/ads/LinuxAdNetwork.h"

namespace Platform::Zandrel {

// Both adapters share the method names, so one body answers for both kinds: the unit is told its
// load failed on each adapter's own events.
void LinuxAdNetwork::Load(const std::string& placementId) {
    ++refused_;
    const ZandrelException error;
    IInterstitialAdapter::OnLoadFailed.Invoke(placementId, error);
    IRewardedAdapter::OnLoadFailed.Invoke(placementId, error);
}

void LinuxAdNetwork::Show(const std::string& placementId, const std::string&) {
    ++refused_;
    const ZandrelException error;
    IInterstitialAdapter::OnShowFailed.Invoke(placementId, error);
    IRewardedAdapter::OnShowFailed.Invoke(placementId, error);
}

bool LinuxAdNetwork::IsReady(const std::string&) { return false; }

void LinuxAdNetwork::CreateBanner(const std::string&, Platform::BannerPosition) { ++refused_; }
void LinuxAdNetwork::SetBannerBackgroundColor(const std::string&, Platform::BannerColor) {}
void LinuxAdNetwork::ShowBanner(const std::string&) { ++refused_; }
void LinuxAdNetwork::DestroyBanner(const std::string&) {}

}  // namespace Platform::Zandrel
