#include "puzzle/endscreen/EndGameAdWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/views/AdNotReadyToast.h"
#include "presentation/views/ScreenKit.h"
#include "puzzle/endscreen/NonogramEndGame.h"

namespace Quintara::Nonogram {

using namespace UI;
using Art::UiSpriteNames;
using Art::UiStyle;
using Engine::TextAnchor;

void EndGameAdWidgets::Build(Engine::GameObject& panel, NonogramEndGame& screen) {
    // The badges sit on the next button's right end: bright when an ad is ready, dim while not.
    if (auto* next = screen.nextSceneButton.Get()) {
        auto& button = *next->gameObject();
        auto badge = [&](const char* name, Engine::Color color) -> Engine::GameObject& {
            auto& glyph = Glyph(button, name, UiSpriteNames::IconVideo, "\u25B6", {230, 0}, 72, color);
            glyph.SetActive(false);
            return glyph;
        };
        screen.videoAdActiveBadge = &badge("VideoAdActiveBadge", UiStyle::OnColour);
        screen.videoAdInactiveBadge = &badge("VideoAdInactiveBadge", UiStyle::InkSoft);
    }

    // The reward video's button under the reward chip, with its coins ("+ <coins>") beside it.
    auto& video = GlyphTextButton(panel, "VideoAdButton", {}, {420, 120}, UiStyle::Secondary, UiSpriteNames::IconVideo,
                                  "EndGameVideoRewardLocaleKey", UiStyle::ButtonSize, UiStyle::Ink);
    PinAt(*video.gameObject(), TextAnchor::UpperCenter, {-80, -1330});
    screen.videoAdButton = &video;
    if (!screen.videoRewardValueText) {
        auto& value = Label(*video.gameObject(), "VideoRewardValue", {300, 6}, {150, 80}, UiStyle::ButtonSize,
                            UiStyle::Ink, Face::Bold);
        value.alignment = TextAnchor::MiddleLeft;
        screen.videoRewardValueText = &value;
    }
    video.gameObject()->SetActive(false);

    // The toast, over the buttons; it hides itself when it starts.
    AdNotReadyToast(panel, 240);
}

}  // namespace Quintara::Nonogram
