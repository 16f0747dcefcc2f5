#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/localization/TextLocalize.h"
#include "screens/popups/PopupKit.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

// Small builders of the screens' scene objects in the game's look (docs/ART.md), shared by the
// level-select screen, the buy-pack popup and the map's widgets.
namespace Quintara::ScreenParts {

// The popup kit's builders, under the names these screens use.
using Popups::PopupKit::Element;
using Popups::PopupKit::kFaceLift;
using Popups::PopupKit::Label;
using Popups::PopupKit::Localized;
using Popups::PopupKit::SpriteButton;
using Popups::PopupKit::SpriteImage;

inline void Stretch(Engine::GameObject& object) {
    object.rectTransform.anchorMin = {0, 0};
    object.rectTransform.anchorMax = {1, 1};
    object.rectTransform.sizeDelta = {0, 0};
    object.rectTransform.anchoredPosition = {0, 0};
}

// A square icon button: the glyph on the button face.
// A plain colour that takes no touches.
inline Engine::Image& Plain(Engine::GameObject& object, Engine::Color color) {
    auto* image = object.AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return *image;
}

// On a scene's root: hides the loading transition that opened the scene once the scene starts.
class HideLoadingWhenReady : public Engine::Behaviour {
protected:
    void Start() override {
        if (auto indicator = ServiceLocator::GameServices::GetService<SceneManagement::ILoadingIndicator>())
            if (indicator->IsLoadingActive()) indicator->Hide();
    }
};

inline Engine::Button& IconButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                  std::string_view glyph, Engine::Color backing, Engine::Color ink) {
    auto& button = SpriteButton(parent, name, position, {152, 152}, backing);
    auto& icon = Element(*button.gameObject(), "Icon", {0, kFaceLift}, {88, 88});
    SpriteImage(icon, glyph, ink);
    return button;
}

}  // namespace Quintara::ScreenParts
