/*
 * Builds the special offer popup and its offer card in code. RegisterScenes registers the card
 * template and then hands the scene manager a function that builds the popup. That function makes
 * the root and frame, instantiates the card from the template and gives the popup component its
 * card and close button. The card builder works the same way one level down: it creates the
 * labels, images and buttons, and stores the ones the card component needs in its fields.
 */
#include "screens/seasonal/SpecialOfferScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "screens/levelselect/SceneParts.h"
#include "screens/popups/PopupKit.h"
#include "screens/popups/PopupScenes.h"
#include "screens/seasonal/MapSpecialScene.h"
#include "screens/seasonal/PopupSpecialPackageOfferGraphics.h"
#include "screens/seasonal/SpecialCampaignBlockOffer.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::SpecialMap {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using Popups::PopupKit::Element;
using Popups::PopupKit::kFaceLift;
using Popups::PopupKit::Label;
using Popups::PopupKit::Localized;
using Popups::PopupKit::SpriteButton;
using Popups::PopupKit::SpriteImage;

namespace {

// The popup size also places the close button, so a change here moves that button along with the
// panel's edges.
constexpr float kPopupWidth = 920;
constexpr float kPopupHeight = 1460;

// Puts the text inside the button, shifted vertically by kFaceLift, and returns it so the caller
// can localize it or keep a pointer to it.
Engine::Text& ButtonLabel(Engine::Button& button, Engine::Vector2 size, int fontSize, Engine::Color color) {
    return Label(*button.gameObject(), "Label", {0, kFaceLift}, size, fontSize, color, true);
}

// Registers the templates first, because the card is instantiated by template name further down.
// The repeated call is harmless when RegisterScenes has already done it. The popup component must
// exist before BuildFrame, which takes it as an argument.
void BuildOfferPopup(Engine::Scene&) {
    SpecialOfferScene::RegisterTemplates();
    auto* root = Engine::GameObject::Create(SceneNames::PopupSpecialOffer);
    auto* popup = root->AddComponent<PopupSpecialPackageOfferGraphics>();
    auto& panel = Popups::PopupScenes::BuildFrame(*root, *popup, AssetBundleNames::PopupSpecialOffer,
                                                  SceneNames::PopupSpecialOffer);
    panel.rectTransform.sizeDelta = {kPopupWidth, kPopupHeight};
    // The backdrop is looked up by name among the root's children, so renaming it in the frame
    // would silently skip this tint.
    if (auto* backdrop = root->FindChild("Backdrop"))
        if (auto* image = backdrop->GetComponent<Engine::Image>()) image->color = UiStyle::Overlay;
    if (auto* image = panel.GetComponent<Engine::Image>()) {
        image->color = UiStyle::Background;
        image->sprite = Art::UiSprites::Get(UiSpriteNames::Panel);
        // Slicing is chosen only when the sprite was found. Without one, the image keeps its type
        // and just carries the background colour.
        if (image->sprite) image->type = Engine::Image::Type::Sliced;
    }
    // If no card comes back, the popup is still finished with its close button, so the player can
    // leave it; specialCampaignView is then not assigned here.
    auto* card = Engine::Instantiate<SpecialCampaignBlockOffer>(SpecialOfferScene::OfferBlockTemplate, &panel);
    if (card) {
        card->gameObject()->rectTransform.anchoredPosition = {0, -60};
        popup->specialCampaignView = card;
    }
    // With the panel's centre as origin this gives x = 920 / 2 - 104 = 356 and y = 1460 / 2 - 96 =
    // 634, near the top right corner.
    auto& close = ScreenParts::IconButton(panel, "CloseButton", {kPopupWidth / 2 - 104, kPopupHeight / 2 - 96},
                                          UiSpriteNames::IconCross, UiStyle::Secondary, UiStyle::Ink);
    popup->CloseButton = &close;
}

}  // namespace

// Fills an empty root with the whole card. The component is added first so that its fields can be
// set as each part is made. Nearly everything hangs under the face, and positions are relative to
// the parent, so moving a chip such as the timer moves its content too.
void SpecialOfferScene::BuildOfferBlock(Engine::GameObject& root) {
    constexpr float width = MapSpecialScene::CardWidth, height = MapSpecialScene::CardHeight;
    root.rectTransform.sizeDelta = {width, height};
    auto* card = root.AddComponent<SpecialCampaignBlockOffer>();
    auto& face = Element(root, "Card", {0, 0}, {width, height});
    SpriteImage(face, UiSpriteNames::Panel, UiStyle::Board);

    // The ribbon that says the offer runs out.
    auto& ribbon = Element(face, "Ribbon", {0, height / 2 - 72}, {440, 88});
    SpriteImage(ribbon, UiSpriteNames::Chip, UiStyle::Primary);
    Localized(Label(ribbon, "Label", {0, 2}, {400, 64}, UiStyle::CaptionSize, UiStyle::OnColour, true),
              LimitedOfferLocaleKey);

    auto& backdrop = Element(face, "CoverBackdrop", {0, 210}, {440, 440});
    SpriteImage(backdrop, UiSpriteNames::Chip, UiStyle::Background);
    auto& cover = Element(backdrop, "Cover", {0, 0}, {380, 380});
    auto* coverImage = cover.AddComponent<Engine::Image>();
    // White with zero alpha keeps the cover invisible until its colour is changed, so an unfilled
    // card shows the backdrop and not a white square.
    coverImage->color = Engine::Color(1, 1, 1, 0);
    coverImage->raycastTarget = false;
    card->PackImage = coverImage;

    auto& title = Label(face, "Title", {0, -60}, {640, 80}, UiStyle::TitleSize, UiStyle::Ink, true);
    // For the title and description the card keeps what Localized returns, not the label itself.
    // TimerText, PriceText and PriceAsVip point at the plain labels instead.
    card->PackTitle = &Localized(title, "");
    auto& description = Label(face, "Description", {0, -128}, {600, 56}, UiStyle::BodySize, UiStyle::InkSoft, false);
    card->PackDescriptionLocalize = &Localized(description, DescriptionLocaleKey);
    auto& content = Label(face, "ContentText", {0, -184}, {620, 52}, UiStyle::CaptionSize, UiStyle::InkSoft, false);
    Localized(content, ContentLocaleKey);
    card->ContentText = content.gameObject();
    // This label has the same position and size as the content text, so only one of the two should
    // be active at a time or they overlap. It starts hidden, which makes the content text the
    // default.
    auto& disabled = Label(face, "DisabledText", {0, -184}, {620, 52}, UiStyle::CaptionSize, UiStyle::Danger, true);
    Localized(disabled, DisabledLocaleKey);
    disabled.gameObject()->SetActive(false);
    card->DisabledText = disabled.gameObject();

    // The countdown: a chip with the clock and the time left.
    auto& timer = Element(face, "Timer", {0, -252}, {520, 84});
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Background);
    auto& clock = Element(timer, "Clock", {-212, 2}, {56, 56});
    SpriteImage(clock, UiSpriteNames::IconTimer, UiStyle::Ink);
    auto& endsIn = Label(timer, "EndsIn", {-106, 2}, {150, 56}, UiStyle::CaptionSize, UiStyle::InkSoft, false);
    // Left alignment keeps the start of the text beside the clock however long the translation is.
    endsIn.alignment = Engine::TextAnchor::MiddleLeft;
    Localized(endsIn, EndsInLocaleKey);
    // Replaces the x of -106 given at creation. Measured from centres, the 150 wide label now
    // starts at -175, while the clock, 56 wide at -212, ends at -184, which leaves a gap of 9.
    endsIn.gameObject()->rectTransform.anchoredPosition = {-100, 2};
    auto& left = Label(timer, "TimerText", {96, 2}, {260, 60}, UiStyle::CounterSize, UiStyle::Ink, true);
    card->TimerText = &left;

    // The regular price, struck through, that a VIP player does not pay.
    auto& regular = Label(face, "PriceAsVip", {0, -326}, {400, 52}, UiStyle::CaptionSize, UiStyle::InkSoft, false);
    // The line is a child of the price label, so it moves and hides with it. Its width is fixed at
    // 150 and does not follow the length of the price.
    auto& strike = Element(*regular.gameObject(), "Strike", {0, 0}, {150, 4});
    auto* line = strike.AddComponent<Engine::Image>();
    line->color = UiStyle::InkSoft;
    line->raycastTarget = false;
    card->PriceAsVip = &regular;

    auto& buy = SpriteButton(face, "BuyButton", {0, -412}, Popups::PopupKit::kPopupButton, UiStyle::Primary);
    card->BuyButton = &buy;
    // This label is kept without a locale key because it holds a price; the VIP button's label
    // below is localized once and not kept.
    card->PriceText = &ButtonLabel(buy, {520, 80}, UiStyle::ButtonSize, UiStyle::OnColour);

    auto& become = SpriteButton(face, "BecomeVipButton", {0, -522}, {420, 84}, UiStyle::Secondary);
    auto& becomeLabel = ButtonLabel(become, {380, 56}, UiStyle::CaptionSize, UiStyle::Accent);
    Localized(becomeLabel, BecomeVipLocaleKey);
    card->BecomeVipButton = &become;

    // Has to stay last: the call is made when all the images of the card exist, and a part added
    // after it would not be there to collect.
    card->CollectGrayableImages();
}

// The check lets both the scene registration and the popup builder call this in any order without
// registering the template twice.
void SpecialOfferScene::RegisterTemplates() {
    if (!Engine::Prefabs::Has(OfferBlockTemplate)) Engine::Prefabs::Register(OfferBlockTemplate, BuildOfferBlock);
}

// Templates go first so that the card template is in place before the popup scene can be built.
void SpecialOfferScene::RegisterScenes() {
    RegisterTemplates();
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSpecialOffer, SceneNames::PopupSpecialOffer,
                                        &BuildOfferPopup);
}

}  // namespace Quintara::SpecialMap
