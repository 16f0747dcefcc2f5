/*
 * Builds the purchase-success and VIP coins popups as object trees in code and registers each
 * builder under its bundle and scene name. A builder creates the root, adds the popup's behaviour,
 * lets PopupScenes::BuildCard make the card, and then places the content on the returned panel.
 * Parts that depend on the occasion are handed to the behaviour as references. The closing button
 * leads straight to the base's close sequence.
 */
#include "screens/popups/FeedbackPopupScenes.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/TextLocalize.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupPurchaseSuccessGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "screens/popups/PopupVipDailyRewardGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;

namespace {

using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

// The one primary button that closes the popup, at the card's foot.
void ClosingButton(Engine::GameObject& panel, PopupBaseGraphics& popup, const std::string& key) {
    // The label is a text key, so each popup passes its own wording for the same control.
    auto& button = TextButton(panel, "CloseButton", {}, UiStyle::PopupButton, UiStyle::Primary, key,
                              UiStyle::ButtonSize, UiStyle::OnColour);
    RectAnchors::Pin(button.gameObject()->rectTransform, TextAnchor::LowerCenter, UiStyle::PopupButton, {0, 88});
    // The listener holds a Ref and tests it on each click, so a click that arrives after the popup
    // is gone does nothing. A captured plain reference would dangle there.
    Engine::Ref<PopupBaseGraphics> ref(&popup);
    button.onClick.AddPermanentListener([ref] {
        // This overload also unloads the scene. A second tap during the close animation is ignored
        // by the base.
        if (ref) ref->ClosePopup();
    });
}

void BuildPurchaseSuccess(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupPurchaseSuccess);
    auto* popup = root->AddComponent<PopupPurchaseSuccessGraphics>();
    // The two names must be the pair registered in RegisterScenes, because the base unloads its
    // scene by bundle and scene name.
    auto& panel = PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupPurchaseSuccess,
                                         SceneNames::PopupPurchaseSuccess, 900);
    // From the top: a raised badge in the colour of what was bought with a check on it, the title
    // and the message.
    auto& header = FromTop(Element(panel, "Header", {}, {}), {208, 208}, 84);
    // The success colour is just the starting tint; the behaviour recolours this image from its
    // arguments when it wakes.
    popup->HeaderImage = Engine::Ref<Engine::Image>(&SpriteImage(header, UiSpriteNames::Button, UiStyle::Success));
    // The badge uses the button sprite, whose face sits above its lip, so the check is raised to
    // look centred on the face.
    auto& check = Element(header, "Check", {0, UiStyle::ButtonFaceLift}, {120, 120});
    SpriteImage(check, UiSpriteNames::IconCheck, UiStyle::OnColour);
    auto& title = LocalizedLabel(panel, "Title", "PopupPurchaseSuccessTitleLocaleKey", {}, {}, UiStyle::TitleSize,
                                 UiStyle::Ink, Face::Bold);
    // The offsets count from the card's top: the badge ends at 84 + 208 = 292, the title spans 317
    // to 407 and the message 421 to 591. Changing one height means moving what follows it.
    FromTop(*title.gameObject(), {800, 90}, 317);
    // A plain label without a text key, because the behaviour formats the message with the
    // purchase's arguments and writes it itself.
    auto& message = Label(panel, "Message", {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    FromTop(*message.gameObject(), {760, 170}, 421);
    popup->messageText = Engine::Ref<Engine::Text>(&message);
    ClosingButton(panel, *popup, "PopupPurchaseSuccessButtonLocaleKey");
}

void BuildVipEarnedCoins(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::PopupVipEarnedCoins);
    auto* popup = root->AddComponent<PopupVipDailyRewardGraphics>();
    auto& panel = PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupVipEarnedCoins,
                                         SceneNames::PopupVipEarnedCoins, 820);
    // The coin at the top, the day's amount under it.
    auto& coin = FromTop(Element(panel, "Coin", {}, {}), {224, 224}, 78);
    SpriteImage(coin, UiSpriteNames::Coin, Engine::Color::white());
    auto& title = Label(panel, "Title", {}, {}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {800, 190}, 291);
    // This popup receives the localiser and not the bare text, so it can work on the localised
    // title through the component that owns the key.
    popup->titleLabel = Engine::Ref<OstrelLocalization::UI::TextLocalize>(
        &Localized(title, PopupVipDailyRewardGraphics::TitleLocaleKey));
    ClosingButton(panel, *popup, "PopupVipEarnedCoinsButtonLocaleKey");
}

}  // namespace

void FeedbackPopupScenes::RegisterScenes() {
    // Openers load a popup by this same pair of names, so a change here has to reach them too.
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupPurchaseSuccess, SceneNames::PopupPurchaseSuccess,
                                        &BuildPurchaseSuccess);
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupVipEarnedCoins, SceneNames::PopupVipEarnedCoins,
                                        &BuildVipEarnedCoins);
}

}  // namespace Quintara::Popups
