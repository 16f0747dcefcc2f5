#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/share/IShareSheet.h"
#include "screens/share/EndGameRemoteConfig.h"

namespace Quintara::Share {

// The level-complete screen's share button: a tap captures the screen as a PNG in the persistent
// data folder and hands it with a message and the store link to the share sheet. The prize of
// "EndGameRemoteConfig" is paid once, and only when the share sheet confirms the share (never
// for coming back to the game, which proves nothing); the button then goes.
class ScreenShareButtonGraphics : public Engine::Behaviour {
public:
    static constexpr const char* FileNameFormat = "QuintaraScreenShot_{0}_{1}.png";
    static constexpr const char* ShareUrl = "https://kvstudio.example/quintara/get";
    static constexpr const char* ShareScreenshotTotalClicksKey = "ShareScreenshotTotalClicks";
    static constexpr const char* ShareMessageLocaleKey = "ShareMessage_v1_LocaleKey";

    // Scene-supplied.
    Engine::Ref<Engine::Button> shareButton;
    Engine::Ref<Engine::Text> prizeLabel;
    Engine::Ref<Engine::GameObject> prizeIcon;
    Engine::Ref<Engine::GameObject> prizeInfoContainer;

    std::optional<EndGameRemoteConfig> remoteConfig;
    bool userDidShare = false;

    // The moment of the last share tap in this process; the clock the button reads (tests set it).
    static inline std::optional<std::chrono::system_clock::time_point> LastClickedShareTimestamp;
    static inline std::function<std::chrono::system_clock::time_point()> Now;
    // The share sheet (the platform's own unless replaced; null restores it).
    static void UseShareSheet(std::shared_ptr<Platform::IShareSheet> sheet);

    static int ShareTotalClicks();
    static void SetShareTotalClicks(int clicks);

    bool IsFeatureActive() const { return remoteConfig && remoteConfig->EnableScreenShare; }
    int prizeAmount() const { return remoteConfig ? remoteConfig->ScreenShareReward : 0; }
    bool prizeEnabled() const { return remoteConfig && remoteConfig->ScreenShareReward > 0; }

    // The first free "QuintaraScreenShot_<yyyy_MM_dd>_<k>.png" of today in the persistent data folder.
    static std::string NextFileName();

    // The share button's tap.
    void ShareScreen();

    static void ResetForTesting();

protected:
    void Start() override;

private:
    Engine::Routine CaptureAndShare(std::string fileName);
    void OnShareEnded(Platform::IShareSheet::Result result);
    void ConfirmShare();

    Engine::Subscription click_;
    Engine::RoutineHandle capture_;
};

}  // namespace Quintara::Share
