/*
 * Builds the offer card and the popup that shows it, entirely in code. The card is registered as a
 * template and the popup as a scene, so both are built by name when needed. The builder creates
 * the views and hands them to the card component, which later fills in title, picture, prices and
 * countdown from the offer. Until then these hold only placeholders, and the popup finds its card
 * through specialCampaignView.
 */
#include "screens/special/SpecialOfferScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupScenes.h"
#include "screens/special/MapSpecialScene.h"
#include "screens/special/PopupSpecialPackageOfferGraphics.h"
#include "screens/special/SpecialCampaignBlockOffer.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Special {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

namespace {

constexpr float kPopupHeight = 1460;

void BuildOfferPopup(Engine::Scene&) {
    // The card is instantiated from its template below, so the template has to be registered
    // first.
    SpecialOfferScene::RegisterTemplates();
    auto* root = Engine::GameObject::Create(SceneNames::PopupSpecialOffer);
    auto* popup = root->AddComponent<PopupSpecialPackageOfferGraphics>();
    auto& panel = Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::PopupSpecialOffer,
                                                 SceneNames::PopupSpecialOffer, kPopupHeight, UiStyle::Background);
    auto* card = Engine::Instantiate<SpecialCampaignBlockOffer>(SpecialOfferScene::OfferBlockTemplate, &panel);
    // The offer's card at the popup's foot, the close button in the room over it.
    if (card) {
        auto& place = card->gameObject()->rectTransform;
        // Keeps the size the template gave the card and moves it 80 up from the panel's lower
        // edge.
        RectAnchors::Pin(place, TextAnchor::LowerCenter, place.sizeDelta, {0, 80});
        popup->specialCampaignView = card;
    }
    popup->CloseButton = &CloseButton(panel, {104, 96});
}

}  // namespace

void SpecialOfferScene::BuildOfferBlock(Engine::GameObject& root) {
    constexpr float width = MapSpecialScene::CardWidth, height = MapSpecialScene::CardHeight;
    root.rectTransform.sizeDelta = {width, height};
    // Added before the views exist, so that each one can be stored in its field as soon as it is
    // made.
    auto* card = root.AddComponent<SpecialCampaignBlockOffer>();
    auto& face = Stretched(root, "Card");
    SpriteImage(face, UiSpriteNames::Panel, UiStyle::Board);

    // Down from the top: the ribbon that says the offer runs out, the cover, the package's name, its
    // description and contents, the countdown, the price a VIP does not pay and the buy button;
    // the VIP button at the foot.
    auto& ribbon = FromTop(Element(face, "Ribbon", {}, {}), {440, 88}, 28);
    SpriteImage(ribbon, UiSpriteNames::Chip, UiStyle::Primary);
    LocalizedLabel(ribbon, "Label", LimitedOfferLocaleKey, {0, 2}, {400, 64}, UiStyle::CaptionSize, UiStyle::OnColour,
                   Face::Bold);

    // The last number is the distance from the face's top: 160 plus the height of 440 ends at 600,
    // and the title follows at 610. Changing one height means moving the rows below it.
    auto& backdrop = FromTop(Element(face, "CoverBackdrop", {}, {}), {440, 440}, 160);
    SpriteImage(backdrop, UiSpriteNames::Chip, UiStyle::Background);
    auto& cover = Element(backdrop, "Cover", {}, {380, 380});
    auto* coverImage = cover.AddComponent<Engine::Image>();
    // Stays transparent until RefreshView finds a sprite for it. It takes no raycasts, so it never
    // catches a tap.
    coverImage->color = Engine::Color(1, 1, 1, 0);
    coverImage->raycastTarget = false;
    card->PackImage = coverImage;

    auto& title = Label(face, "Title", {}, {}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    FromTop(*title.gameObject(), {640, 80}, 610);
    // The title's real key comes from the package config in RefreshView.
    card->PackTitle = &Localized(title, "");
    auto& description = Label(face, "Description", {}, {}, UiStyle::BodySize, UiStyle::InkSoft);
    FromTop(*description.gameObject(), {600, 56}, 690);
    // The text is fixed here, but its one value, the level count, is inserted by RefreshView.
    card->PackDescriptionLocalize = &Localized(description, DescriptionLocaleKey);
    // The contents, or in their place why the offer cannot be bought.
    auto& content = Label(face, "ContentText", {}, {}, UiStyle::CaptionSize, UiStyle::InkSoft);
    FromTop(*content.gameObject(), {620, 52}, 748);
    Localized(content, ContentLocaleKey);
    card->ContentText = content.gameObject();
    auto& disabled = Label(face, "DisabledText", {}, {}, UiStyle::CaptionSize, UiStyle::Danger, Face::Bold);
    // Same place and size as the contents above: SetInteractable shows one and hides the other, so
    // they never overlap.
    FromTop(*disabled.gameObject(), {620, 52}, 748);
    Localized(disabled, DisabledLocaleKey);
    // Hidden at first, to agree with a card that starts out interactable.
    disabled.gameObject()->SetActive(false);
    card->DisabledText = disabled.gameObject();

    // The countdown: a chip with the clock and the time left.
    auto& timer = FromTop(Element(face, "Timer", {}, {}), {520, 84}, 800);
    SpriteImage(timer, UiSpriteNames::Chip, UiStyle::Background);
    // Positions inside the chip count from its centre: the clock at -212 with a width of 56 spans
    // -240 to -184, within the chip's left edge at -260.
    auto& clock = Element(timer, "Clock", {-212, 2}, {56, 56});
    SpriteImage(clock, UiSpriteNames::IconTimer, UiStyle::Ink);
    auto& endsIn = Label(timer, "EndsIn", {-100, 2}, {150, 56}, UiStyle::CaptionSize, UiStyle::InkSoft);
    endsIn.alignment = Engine::TextAnchor::MiddleLeft;
    Localized(endsIn, EndsInLocaleKey);
    auto& left = Label(timer, "TimerText", {96, 2}, {260, 60}, UiStyle::CounterSize, UiStyle::Ink, Face::Bold);
    // The card writes the time here with its first UpdateTimer; an offer that is already over
    // leaves the label as built.
    card->TimerText = &left;

    // The regular price, struck through, that a VIP player does not pay.
    auto& regular = Label(face, "PriceAsVip", {}, {}, UiStyle::CaptionSize, UiStyle::InkSoft);
    FromTop(*regular.gameObject(), {400, 52}, 890);
    // A child of the price label, so it appears and disappears with it when RefreshView switches
    // the label for VIP players. Its width is fixed at 150 and does not follow the length of the
    // price.
    auto& strike = Element(*regular.gameObject(), "Strike", {}, {150, 4});
    auto* line = strike.AddComponent<Engine::Image>();
    line->color = UiStyle::InkSoft;
    line->raycastTarget = false;
    card->PriceAsVip = &regular;

    auto& buy = SpriteButton(face, "BuyButton", {}, {}, UiStyle::Primary);
    FromTop(*buy.gameObject(), UiStyle::PopupButton, 922);
    card->BuyButton = &buy;
    // The button's label is the price itself: the VIP price for a VIP player, the regular one for
    // others.
    card->PriceText = &FaceLabel(buy, "", {520, 80}, UiStyle::ButtonSize, UiStyle::OnColour);

    constexpr Engine::Vector2 becomeVip{420, 84};
    auto& vip = TextButton(face, "BecomeVipButton", {}, becomeVip, UiStyle::Secondary, BecomeVipLocaleKey,
                           UiStyle::CaptionSize, UiStyle::Accent, {40, 28});
    // Pinned to the foot instead of counted from the top, so it keeps its place when the rows
    // above change. RefreshView hides it for VIP players.
    RectAnchors::Pin(vip.gameObject()->rectTransform, TextAnchor::LowerCenter, becomeVip, {0, 26});
    card->BecomeVipButton = &vip;

    // Must stay the last step: it collects the images that exist now, and one added later would
    // keep its colour on a greyed card.
    card->CollectGrayableImages();
}

void SpecialOfferScene::RegisterTemplates() {
    // Runs both at registration and each time the popup is built, so the check keeps the template
    // from being registered twice.
    if (!Engine::Prefabs::Has(OfferBlockTemplate)) Engine::Prefabs::Register(OfferBlockTemplate, BuildOfferBlock);
}

void SpecialOfferScene::RegisterScenes() {
    // Registering the template here as well makes the card available before the popup has ever
    // been opened.
    RegisterTemplates();
    Engine::SceneManager::RegisterScene(AssetBundleNames::PopupSpecialOffer, SceneNames::PopupSpecialOffer,
                                        &BuildOfferPopup);
}

}  // namespace Quintara::Special
