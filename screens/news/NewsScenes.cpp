/*
 * Builds the news screen and the card template in code and registers both by name. BuildWhatsNew
 * lays out the popup, its list and the components that run it; NewsLoaderGraphics later fills the
 * list with cards made by BuildEntry. The builders hand each component the objects it works on, so
 * the components never search the scene. Positions are offsets from the parent's centre, with y
 * pointing up.
 */
#include "screens/news/NewsScenes.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/news/NewsBackButtonAction.h"
#include "screens/news/NewsEntryGraphics.h"
#include "screens/news/NewsLoaderGraphics.h"
#include "screens/news/NewsProvider.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "screens/popups/PopupScenes.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::News {

using Art::UiSpriteNames;
using Art::UiStyle;
using Constants::AssetBundleNames;
using Constants::SceneNames;
using namespace UI;

namespace {

// The card holds the title and five rows of RowHeight, one under the other from the top.
constexpr float kRowWidth = UiStyle::PopupWidth - 2 * UiStyle::PopupPadding;
constexpr float kRowHeight = 296;
constexpr float kRowGap = 16;
constexpr float kTitleBand = 176;
// With five rows this is 176 + 5 * (296 + 16) = 1736 plus the padding, so raising MAX_ENTRY_COUNT
// makes the card taller by 312 for each row.
constexpr float kCardHeight =
    kTitleBand + NewsProvider::MAX_ENTRY_COUNT * (kRowHeight + kRowGap) + UiStyle::PopupPadding;
constexpr float kImageSize = 232;
constexpr Engine::Vector2 kEntryButton{300, 96};

// A left-aligned, wrapping text that shrinks to fit its box.
Engine::Text& BlockText(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                        Engine::Vector2 size, int fontSize, Engine::Color color, Face face) {
    auto& text = Label(parent, name, position, size, fontSize, color, face);
    // Bold text sits at the bottom of its box and body text at the top, so a short title stays
    // close to the text below it.
    text.alignment = face == Face::Bold ? Engine::TextAnchor::LowerLeft : Engine::TextAnchor::UpperLeft;
    text.wrap = true;
    return text;
}

// One announcement: its picture on the left with the alert badge, the title and text beside it,
// and under the text either its buttons or the check mark.
void BuildEntry(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = {kRowWidth, kRowHeight};
    auto* view = root.AddComponent<NewsEntryGraphics>();
    auto& backing = SpriteImage(root, UiSpriteNames::Panel, UiStyle::Background);
    backing.type = Engine::Image::Type::Sliced;

    const float left = -kRowWidth / 2;
    // The picture starts 32 from the row's left edge, and its height of 232 in a row of 296 leaves
    // 32 above and below.
    auto& picture = Element(root, "Image", {left + 32 + kImageSize / 2, 0}, {kImageSize, kImageSize});
    auto& image = SpriteImage(picture, UiSpriteNames::Panel, UiStyle::Board);
    image.type = Engine::Image::Type::Simple;
    image.preserveAspect = true;
    view->image = Engine::Ref<Engine::Image>(&image);
    // The badge is centred 12 inside the picture's top right corner, so it hangs over both edges.
    auto& badge = Element(root, "AlertBadge", {left + 32 + kImageSize - 12, kImageSize / 2 - 12}, {56, 56});
    SpriteImage(badge, UiSpriteNames::Chip, UiStyle::Danger);
    BlockText(badge, "Mark", {0, 4}, {40, 40}, UiStyle::CaptionSize, UiStyle::OnColour, Face::Bold).text = "!";
    view->alertBadge = Engine::Ref<Engine::GameObject>(&badge);

    // The text column starts 32 after the picture, at left + 296, and ends 32 before the right
    // edge, which makes it kRowWidth - 328 wide.
    const float textLeft = left + 32 + kImageSize + 32;
    const float textWidth = kRowWidth / 2 - 32 - textLeft;
    const float textX = textLeft + textWidth / 2;
    view->titleLabel = Engine::Ref<Engine::Text>(
        &BlockText(root, "Title", {textX, 102}, {textWidth, 60}, UiStyle::HeadingSize, UiStyle::Ink, Face::Bold));
    view->contentsLabel = Engine::Ref<Engine::Text>(&BlockText(root, "Contents", {textX, 24}, {textWidth, 100},
                                                               UiStyle::CaptionSize, UiStyle::InkSoft, Face::Body));

    // The y works out as -148 + 18 + 48 = -82, so the button spans -130 to -34 and stays below the
    // text, which ends at -26.
    const Engine::Vector2 buttonAt{kRowWidth / 2 - 32 - kEntryButton.x / 2, -kRowHeight / 2 + 18 + kEntryButton.y / 2};
    auto& group = Element(root, "Buttons", buttonAt, kEntryButton);
    view->buttonsGroup = Engine::Ref<Engine::GameObject>(&group);
    Engine::Ref<NewsEntryGraphics> ref(view);

    // Both buttons fill the same place in the group; NewsEntryGraphics::Show turns on one of them
    // at most.
    auto& coin = SpriteButton(group, "CoinButton", {0, 0}, kEntryButton, UiStyle::Primary);
    auto& coinIcon =
        Element(*coin.gameObject(), "Coin", {-kEntryButton.x / 2 + 64, UiStyle::ButtonFaceLift / 2}, {64, 64});
    SpriteImage(coinIcon, UiSpriteNames::Coin, Engine::Color::white());
    // The label spans -54 to 126 across the button and starts exactly where the coin ends, at -86
    // + 32 = -54.
    auto& amount =
        Label(*coin.gameObject(), "Label", {36, UiStyle::ButtonFaceLift / 2},
              {kEntryButton.x - 120, kEntryButton.y - 36}, UiStyle::CounterSize, UiStyle::OnColour, Face::Bold);
    view->coinButtonLabel = Engine::Ref<Engine::Text>(&amount);
    view->coinButton = Engine::Ref<Engine::Button>(&coin);
    // The listener holds a Ref and tests it on each press instead of keeping the bare view
    // pointer.
    coin.onClick.AddPermanentListener([ref] {
        if (ref) ref->ClaimCoinReward();
    });

    auto& seen = SpriteButton(group, "SeenButton", {0, 0}, kEntryButton, UiStyle::Accent);
    LocalizedLabel(*seen.gameObject(), "Label", "NewsSeenButtonLocaleKey", {0, UiStyle::ButtonFaceLift / 2},
                   {kEntryButton.x - 72, kEntryButton.y - 36}, UiStyle::CounterSize, UiStyle::OnColour, Face::Bold);
    view->seenButton = Engine::Ref<Engine::Button>(&seen);
    seen.onClick.AddPermanentListener([ref] {
        if (ref) ref->MarkEntryAsSeen();
    });

    // The check mark takes the button's place once claimed, with its right edge 4 inside the
    // button's.
    auto& check = Element(root, "CheckMark", {buttonAt.x + kEntryButton.x / 2 - 56, buttonAt.y}, {104, 104});
    SpriteImage(check, UiSpriteNames::Chip, UiStyle::Success);
    auto& glyph = Element(check, "Check", {0, 2}, {64, 64});
    SpriteImage(glyph, UiSpriteNames::IconCheck, UiStyle::OnColour);
    view->checkMarkGroup = Engine::Ref<Engine::GameObject>(&check);
}

void BuildWhatsNew(Engine::Scene&) {
    auto* root = Engine::GameObject::Create(SceneNames::WhatsNew);
    auto* popup = root->AddComponent<Popups::PopupBaseGraphics>();
    auto& panel =
        Popups::PopupScenes::BuildCard(*root, *popup, AssetBundleNames::SceneNews, SceneNames::WhatsNew, kCardHeight);
    const float top = kCardHeight / 2;

    // The title box lies 48 to 144 below the card's top, inside the title band of 176.
    LocalizedLabel(panel, "Title", "NewsTitleLocaleKey", {0, top - 96}, {UiStyle::PopupWidth - 360, 96},
                   UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    auto& close = CloseButton(panel, {112, 96});
    Engine::Ref<Popups::PopupBaseGraphics> popupRef(popup);
    close.onClick.AddPermanentListener([popupRef] {
        if (popupRef) popupRef->ClosePopup();
    });

    // The rows stack from the top of the list, in the order the loader makes them.
    auto& list = Element(panel, "List", {0, -kTitleBand / 2 + UiStyle::PopupPadding / 2},
                         {kRowWidth, kCardHeight - kTitleBand - UiStyle::PopupPadding});
    // The list is 1560 high, and five rows with four gaps need 5 * 296 + 4 * 16 = 1544, so a full
    // list fits without scrolling.
    auto* layout = list.AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = kRowGap;
    layout->childAlignment = Engine::TextAnchor::UpperCenter;
    // With size control and stretching off, each row keeps the size that BuildEntry gave it.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;

    // The loader reads its refs in Start and the back key reads its popup on a press, so both can
    // be set after AddComponent.
    auto* loader = panel.AddComponent<NewsLoaderGraphics>();
    loader->popup = popupRef;
    loader->container = Engine::Ref<Engine::GameObject>(&list);
    auto* back = panel.AddComponent<NewsBackButtonAction>();
    back->popup = popupRef;
}

}  // namespace

void NewsScenes::RegisterScenes() {
    // The template must be registered before the screen starts, because the loader creates the
    // cards by this name.
    Engine::Prefabs::Register(NewsEntryGraphics::TEMPLATE_NAME, &BuildEntry);
    Engine::SceneManager::RegisterScene(AssetBundleNames::SceneNews, SceneNames::WhatsNew, &BuildWhatsNew);
}

}  // namespace Quintara::News
