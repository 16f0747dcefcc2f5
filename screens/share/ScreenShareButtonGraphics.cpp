/*
 * Runs a share from the tap to its prize. Start reads the remote config, fills in the prize and
 * decides whether the button shows. A tap enters ShareScreen, which starts the CaptureAndShare
 * routine; that waits for the picture to be written and opens the share sheet, whose answer comes
 * back through OnShareEnded, and only a Shared answer goes on to ConfirmShare. userDidShare marks
 * a share in progress and keeps out a second one, while the static LastClickedShareTimestamp
 * carries the tap's time to the check before payment.
 */
#include "screens/share/ScreenShareButtonGraphics.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "analytics/KVAnalytics.h"
#include "analytics/QuintaraAmplitudeAnalytics.h"
#include "economy/CreditsReasons.h"
#include "economy/SoftCurrencyLib.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/remoteconfig/IRemoteConfig.h"
#include "persistence/prefs/KVPlayerPrefs.h"
#include "platform/share/LinuxShareSheet.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/share/ScreenShotGenerator.h"
#include "startup/constants/RemoteConfigKeys.h"
#include "startup/services/GameServices.h"

namespace Quintara::Share {
namespace {

using ServiceLocator::GameServices;

// Returned by reference so that callers can replace or clear the one sheet the whole process uses.
// Null means that none has been chosen yet.
std::shared_ptr<Platform::IShareSheet>& Sheet() {
    static std::shared_ptr<Platform::IShareSheet> sheet;
    return sheet;
}

// Creates the Linux sheet on first need, so a sheet set through UseShareSheet beforehand is used
// instead.
Platform::IShareSheet& CurrentSheet() {
    if (!Sheet()) Sheet() = std::make_shared<Platform::LinuxShareSheet>();
    return *Sheet();
}

std::chrono::system_clock::time_point Clock() {
    return ScreenShareButtonGraphics::Now ? ScreenShareButtonGraphics::Now() : std::chrono::system_clock::now();
}

// Today as "yyyy_MM_dd" in local time.
std::string Today() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock());
    std::tm local{};
    localtime_r(&t, &local);
    // Ten characters and the terminator take 11 of the 16 bytes.
    char text[16];
    std::strftime(text, sizeof text, "%Y_%m_%d", &local);
    return text;
}

}  // namespace

void ScreenShareButtonGraphics::UseShareSheet(std::shared_ptr<Platform::IShareSheet> sheet) {
    Sheet() = std::move(sheet);
}

int ScreenShareButtonGraphics::ShareTotalClicks() {
    return Persistence::KVPlayerPrefs::Get<int>(ShareScreenshotTotalClicksKey, 0);
}

void ScreenShareButtonGraphics::SetShareTotalClicks(int clicks) {
    Persistence::KVPlayerPrefs::Set<int>(ShareScreenshotTotalClicksKey, clicks);
}

// Counts up from 0 on each call: with _0 and _1 on disk it returns the name ending in _2. The name
// isn't reserved, so it stays free only until a file is written under it. A failed lookup sets
// error instead of throwing and counts as free.
std::string ScreenShareButtonGraphics::NextFileName() {
    const auto folder = Engine::Application::PersistentDataPath();
    const std::string day = Today();
    for (int k = 0;; ++k) {
        std::string name = "QuintaraScreenShot_" + day + "_" + std::to_string(k) + ".png";
        std::error_code error;
        if (!std::filesystem::exists(folder / name, error)) return name;
    }
}

void ScreenShareButtonGraphics::Start() {
    // Cleared first, so that without a config service prizeAmount() is 0 and the button hides.
    remoteConfig.reset();
    if (auto config = GameServices::GetService<KVKit::IRemoteConfig>())
        remoteConfig = config->GetValue<EndGameRemoteConfig>(Constants::RemoteConfigKeys::EndGameRemoteConfig);
    if (prizeLabel) prizeLabel->text = "+ " + std::to_string(prizeAmount());
    if (prizeInfoContainer) prizeInfoContainer->SetActive(prizeEnabled());
    if (shareButton) {
        // The callback tests a Ref to the component before it calls into it, as the sheet's
        // callback does in CaptureAndShare.
        const Engine::Ref<ScreenShareButtonGraphics> self(this);
        click_ = shareButton->onClick.Subscribe([self] {
            if (self) self->ShareScreen();
        });
    }
    // Offered only where the platform has a share sheet: elsewhere a tap could never pay.
    gameObject()->SetActive(prizeEnabled() && CurrentSheet().IsAvailable());
}

void ScreenShareButtonGraphics::ShareScreen() {
    if (userDidShare) return;
    const std::string fileName = NextFileName();
    if (shareButton) shareButton->interactable = false;
    // Set before the routine starts, because the routine clears it when the capture fails; set
    // afterwards, it could overwrite that.
    userDidShare = true;
    capture_ = StartRoutine(CaptureAndShare(fileName));

    // ConfirmShare measures from this time. The routine waits for the end of a frame before it
    // opens the sheet, so the time is stored before an answer can arrive.
    LastClickedShareTimestamp = Clock();
    // The total lives in the player prefs and counts taps, whatever the sheet later answers.
    const int clicks = ShareTotalClicks() + 1;
    SetShareTotalClicks(clicks);
    Analytics::KVAnalytics::Instance().SendEvent("share_button_clicked",
                                                 {KVKit::AnalyticsParameter("count_clicks", clicks),
                                                  KVKit::AnalyticsParameter("resource_value", prizeAmount())});
    Analytics::QuintaraAmplitudeAnalytics::ShareButtonClicked::Send(prizeAmount());
}

// The name is taken by value because the routine keeps its own copy across its waits; a reference
// to ShareScreen's local would dangle.
Engine::Routine ScreenShareButtonGraphics::CaptureAndShare(std::string fileName) {
    const auto path = Engine::Application::PersistentDataPath() / fileName;
    if (!ScreenShotGenerator::SaveScreenAsPng(path)) {
        Engine::Debug::LogError("[ScreenShareButtonGraphics] No screen to capture");
        userDidShare = false;
        co_return;
    }
    // The capture is only requested above and is filled by a drawn frame, so the routine lets this
    // frame end and then waits until the request is no longer pending. Written() is asked only
    // after that, when the outcome is known.
    co_await Engine::EndOfFrame();
    Engine::WaitWhile drawn([] { return ScreenShotGenerator::Pending(); });
    co_await drawn;
    if (!ScreenShotGenerator::Written()) {
        // The message stays unsent; the tap has been counted.
        Engine::Debug::LogError("[ScreenShareButtonGraphics] The screenshot " + path.string() + " was not written");
        userDidShare = false;
        co_return;
    }
    using OstrelLocalization::UI::Localization;
    // ShareUrl fills the {0} of the localized message.
    const std::string text = Localization::GetAndFormat(ShareMessageLocaleKey, {ShareUrl});
    const Engine::Ref<ScreenShareButtonGraphics> self(this);
    CurrentSheet().Share(text, {path.string()}, [self](Platform::IShareSheet::Result result) {
        if (self) self->OnShareEnded(result);
    });
}

void ScreenShareButtonGraphics::OnShareEnded(Platform::IShareSheet::Result result) {
    using Result = Platform::IShareSheet::Result;
    switch (result) {
        case Result::Shared:
            ConfirmShare();
            break;
        case Result::Cancelled:
            // The player may try again.
            userDidShare = false;
            if (shareButton) shareButton->interactable = true;
            break;
        case Result::NotAvailable:
            // Nothing can be shared here: the button stays shown but refuses further taps.
            userDidShare = false;
            break;
    }
}

// Pays only for a share in progress whose answer is strictly later than its tap; an equal time is
// refused too. The shared_game event goes out even when the prize is 0.
void ScreenShareButtonGraphics::ConfirmShare() {
    const auto now = Clock();
    // A clock set back since the tap proves nothing: no prize, and the button stays.
    if (!userDidShare || !LastClickedShareTimestamp || !(now > *LastClickedShareTimestamp)) return;
    // Fractional seconds: a tap at 12:00:00 confirmed at 12:00:05 reports 5.0.
    const double seconds = std::chrono::duration<double>(now - *LastClickedShareTimestamp).count();
    Analytics::KVAnalytics::Instance().SendEvent("shared_game", {KVKit::AnalyticsParameter("interval", seconds)});
    if (prizeAmount() > 0) {
        Economy::SoftCurrencyLib::AwardSoftCurrency(prizeAmount(), Economy::CreditsReasons::EndGameScreenshotShare);
        if (auto animation = GameServices::GetService<Currency::ICurrencyAnimation>())
            animation->PlayCurrencyEarningAnimation(prizeAmount(), prizeIcon.Get(), nullptr);
    }
    // With the flag down, a repeated Shared answer stops at the check above, so the prize can't be
    // paid twice.
    userDidShare = false;
    gameObject()->SetActive(false);
}

// Clears the statics that would otherwise carry over between tests. The click total is in the
// player prefs and isn't touched.
void ScreenShareButtonGraphics::ResetForTesting() {
    Sheet().reset();
    LastClickedShareTimestamp.reset();
    Now = nullptr;
}

}  // namespace Quintara::Share
