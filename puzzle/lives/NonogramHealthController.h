#pragma once
#include <memory>

#include "economy/ads/IRewardedAdController.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "framework/util/Event.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "puzzle/lives/DefeatResolution.h"
#include "puzzle/lives/NonogramHealth.h"
#include "puzzle/lives/NonogramHealthConfig.h"
#include "startup/signals/SignalListenerToken.h"

namespace Quintara::Nonogram {

class INonogramScreen;
class NonogramCellChangeAttemptSignal;
class PlayerHealthChanged;

// The lives rule of one play. While active, each refused wrong entry costs one life and the
// cell is then set to its correct state; losing the last life pauses the level and opens the
// defeat popup, whose answer continues with one life or restarts the level.
class NonogramHealthController {
public:
    static constexpr const char* InvalidResolutionError = "Invalid resolution of deefeat condition";
    static constexpr const char* MissingPopupError = "[NonogramHealthController] The defeat popup cannot answer";
    // The answer is checked this often; a popup not open this long after its load never will be.
    static constexpr float PollSeconds = 0.1f;
    static constexpr float AppearSeconds = 3.0f;

    // Seeds the lives from the save-state row; a row that was never saved (a new attempt)
    // starts with full lives.
    NonogramHealthController(INonogramScreen& nonogramGraphics, const Persistence::LevelSaveStateDao& saveState);
    ~NonogramHealthController();
    NonogramHealthController(const NonogramHealthController&) = delete;
    NonogramHealthController& operator=(const NonogramHealthController&) = delete;

    NonogramHealth& HealthState() { return healthState_; }
    const NonogramHealth& HealthState() const { return healthState_; }
    const NonogramHealthConfig& Config() const { return config_; }
    bool IsActive() const;
    void Dispose();

    // Replaces the rewarded-ad controller (the previous one is disposed) by one over the
    // registered rewarded-ad adapter at the defeat popup's ad location, whose watched ads are
    // told through OnAdSuccessfullyWatched; with one life left it requests an ad at once. Without
    // an adapter there is no ad controller, and the defeat popup offers the paid continue.
    void InitializeVideoAdController();
    const std::shared_ptr<Economy::Ads::IRewardedAdController>& RewardedAdController() const {
        return rewardedAdController_;
    }

    // Opens the defeat popup and ends when it has an answer, written to `answer`. When the popup
    // scene does not exist, does not open, or goes without an answer, the wait ends with the
    // answer Unresolved and an error logged.
    static Engine::Routine PromptDefeatPopup(std::shared_ptr<Economy::Ads::IRewardedAdController> adController,
                                             NonogramHealthConfig config, std::shared_ptr<DefeatResolution> answer);

    KVKit::Event<> OnAdSuccessfullyWatched;

private:
    void OnCellChange(const NonogramCellChangeAttemptSignal* signal);
    void OnPlayerHealthChanged(const PlayerHealthChanged* signal);
    Engine::Routine Defeat(int x, int y);
    void CorrectCell(int x, int y);

    NonogramHealthConfig config_;
    INonogramScreen& nonogramGraphics_;
    std::shared_ptr<Economy::Ads::IRewardedAdController> rewardedAdController_;
    Engine::Subscription adWatched_;
    NonogramHealth healthState_;
    bool listening_ = false;
    bool disposed_ = false;
    // Lets a defeat routine that outlives the controller see that it is gone.
    std::shared_ptr<NonogramHealthController*> self_ = std::make_shared<NonogramHealthController*>(this);
    GameSignals::SignalListenerToken token_ = GameSignals::SignalListenerToken::New();
};

}  // namespace Quintara::Nonogram
