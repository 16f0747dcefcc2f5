#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/rating/PopupRatingRemoteConfig.h"
#include "screens/rating/RatingPopUpSceneArguments.h"

namespace Quintara::Rating {

// The rate-the-app popup, in two pages: "do you like the game?", then, for a player who said
// yes, "would you review it?". Only the review page's yes reaches the store (through the rating
// module). TryShowPopUp decides by the remote-configuration rules whether to ask at all.
class RatingGraphics : public Popups::PopupBaseGraphics {
public:
    enum class RatingLocation { EndGame = 0, Map = 1 };
    using RatingType = RatingPopUpSceneArguments::RatingType;

    static constexpr const char* PlayerLikedAppKey = "PlayerLikeApp";
    static constexpr const char* PlayerDidReviewKey = "PlayerDidReview";

    // Scene-supplied.
    Engine::Ref<Engine::GameObject> RatingPopupLikeMe;
    Engine::Ref<Engine::Button> LikeMeLaterButton;
    Engine::Ref<Engine::Button> LikeMeSureButton;
    Engine::Ref<Engine::GameObject> RatingPopupReviewMe;
    Engine::Ref<Engine::Button> ReviewMeLaterButton;
    Engine::Ref<Engine::Button> ReviewMeSureButton;

    std::shared_ptr<RatingPopUpSceneArguments> screenArgs;

    // The rules the last TryShowPopUp read, and its caller's completion callback.
    static inline std::optional<PopupRatingRemoteConfig> remoteConfig;
    static inline std::function<void()> OnClose;

    // Asks when the rules say so; a location other than EndGame or Map throws
    // ArgumentOutOfRangeException("location"). Returns whether the popup was opened.
    static bool TryShowPopUp(RatingLocation location, std::function<void()> onClose);
    static void LoadAndShow(RatingType type, std::function<void()> onClose);
    // The decision alone: stars of the classic campaign, completed daily levels (none without a
    // daily campaign).
    static bool ShouldAsk(RatingLocation location, const PopupRatingRemoteConfig& config, int classicStars,
                          std::optional<int> completedDailies);

    static bool PlayerLikedApp();
    static void SetPlayerLikedApp(bool value);
    static bool PlayerDidReview();
    static void SetPlayerDidReview(bool value);

    void OnLikeMeLaterClick();
    void OnLikeMeSureClick();
    void OnReviewMeLaterClick();
    void OnReviewMeSureClick();
    // Shows exactly the page of type (ArgumentOutOfRangeException("type") for another value) and
    // plays the popup's animations on it.
    void UpdatePopupAnimator(RatingType type);

    // Forgets the statics (tests).
    static void ResetForTesting();

protected:
    void OnAwake() override;
    void OnBackKeyPressed() override;

private:
    static void RunOnClose();

    Engine::Subscription likeMeLater_, likeMeSure_, reviewMeLater_, reviewMeSure_;
};

}  // namespace Quintara::Rating
