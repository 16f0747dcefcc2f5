/*
 * Builds the rating popup's scene in code and registers the builder under the popup's bundle and
 * scene names. BuildRating makes the root canvas and the RatingGraphics behaviour, calls BuildPage
 * once for each page with its own text keys and star count, and stores the resulting objects in
 * the behaviour's fields. Those fields must be filled before the behaviour wakes, since it wires
 * the buttons and picks the page from them. RegisterScenes has to run before the popup is loaded.
 */
#include "screens/rating/RatingScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectAnchors.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"
#include "screens/popups/PopupScenes.h"
#include "screens/rating/RatingGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Rating {
namespace {

using Art::UiStyle;
using Popups::PopupScenes;
using namespace UI;
using Engine::RectAnchors;
using Engine::TextAnchor;

// Higher than the seasonal map's coin layer, which uses 50, so the popup is drawn over it.
constexpr int POPUP_SORTING_ORDER = 100;
constexpr Engine::Vector2 kAnswer{396, 150};
// Derived from the button, so the two change together: 396 x 150 leaves 332 x 110 for the text.
constexpr Engine::Vector2 kAnswerLabel{kAnswer.x - 64, kAnswer.y - 40};

// A row across the card along `edge` (RectAnchors::FillWidth), `height` high, that lays its
// children out side by side, `spacing` apart, centred.
Engine::GameObject& Row(Engine::GameObject& card, const std::string& name, TextAnchor edge, float height,
                        const Engine::Insets& inset, float spacing) {
    // Position and size stay empty because FillWidth sets the rectangle from the edge, the height
    // and the inset.
    auto& row = Element(card, name, {}, {});
    RectAnchors::FillWidth(row.rectTransform, edge, height, inset);
    auto* layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Without this the children would be spread over the card's width, and `spacing` would no
    // longer be the gap between them.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    return row;
}

// What BuildRating needs of a finished page. The pointers do not own anything; the objects belong
// to the tree under the popup's root.
struct Page {
    Engine::GameObject* root;
    Engine::Button* later;
    Engine::Button* sure;
};

// The text keys of one page.
struct PageTexts {
    const char* title;
    const char* message;
    const char* later;
    const char* sure;
};

// One page: its own dim and card, hidden until its animator opens it.
Page BuildPage(Engine::GameObject& parent, const std::string& name, const PageTexts& texts, int stars) {
    auto& page = Stretched(parent, name);
    page.AddComponent<Engine::CanvasGroup>()->alpha = 0.0f;
    // The animator has to sit on the page's root, because RatingGraphics takes it from there with
    // GetComponent when it changes pages.
    page.AddComponent<Engine::Animator>()->SetController(PopupScenes::PopupAnimator());

    Stretched(page, "Backdrop").AddComponent<Engine::Image>()->color = UiStyle::Overlay;

    auto& card = Element(page, "Panel", {}, {UiStyle::PopupWidth, 760});
    SpriteImage(card, Art::UiSpriteNames::Panel, UiStyle::Board, true);

    // From the top: the stars the player is asked for in a row, the question and its explanation;
    // the answers side by side at the foot.
    constexpr float star = 110;
    // The row takes 75 to 185 from the card's top, which leaves 25 before the title's offset of
    // 210. Five stars need 5 * 110 + 4 * 20 = 630 in width, three need 370.
    auto& starRow = Row(card, "Stars", TextAnchor::UpperCenter, star, {.top = 75}, 20);
    for (int i = 0; i < stars; ++i)
        SpriteImage(Element(starRow, "Star" + std::to_string(i), {}, {star, star}), Art::UiSpriteNames::Star,
                    UiStyle::Gold);
    auto& title =
        LocalizedLabel(card, "Title", texts.title, {}, {}, PopupScenes::QuestionSize, UiStyle::Ink, Face::Bold);
    RectAnchors::Pin(title.gameObject()->rectTransform, TextAnchor::UpperCenter, {820, 100}, {0, -210});
    auto& message =
        LocalizedLabel(card, "Message", texts.message, {}, {}, PopupScenes::ExplanationSize, UiStyle::InkSoft);
    RectAnchors::Pin(message.gameObject()->rectTransform, TextAnchor::UpperCenter, {800, 180}, {0, -320});

    // Two answers and their gap take 2 * 396 + 32 = 824, so the card cannot be made narrower than
    // that without shrinking kAnswer.
    auto& answers = Row(card, "Answers", TextAnchor::LowerCenter, kAnswer.y, {.bottom = 45}, 32);
    auto& later = SpriteButton(answers, "LaterButton", {}, kAnswer, UiStyle::Background);
    FaceLabel(later, texts.later, kAnswerLabel, PopupScenes::AnswerSize, UiStyle::Ink, Face::Body);
    auto& sure = SpriteButton(answers, "SureButton", {}, kAnswer, UiStyle::Primary);
    FaceLabel(sure, texts.sure, kAnswerLabel, PopupScenes::AnswerSize, UiStyle::OnColour, Face::Bold);
    return {&page, &later, &sure};
}

void BuildRating(Engine::Scene&) {
    auto* root = Engine::GameObject::Create("PopupRating");
    Stretch(*root);
    root->AddComponent<Engine::Canvas>()->sortingOrder = POPUP_SORTING_ORDER;
    // The behaviour wakes once the builder is done: it wires the pages and shows the one of its arguments.
    auto* popup = root->AddComponent<RatingGraphics>();
    popup->assetBundleName = Constants::AssetBundleNames::PopupRating;
    popup->sceneName = Constants::SceneNames::PopupRating;

    const auto likeMe = BuildPage(*root, "RatingPopupLikeMe",
                                  {"RatingLikeMeTitleLocaleKey", "RatingLikeMeDescriptionLocaleKey",
                                   "RatingLikeMeLaterLocaleKey", "RatingLikeMeSureLocaleKey"},
                                  3);
    const auto reviewMe = BuildPage(*root, "RatingPopupReviewMe",
                                    {"RatingReviewMeTitleLocaleKey", "RatingReviewMeDescriptionLocaleKey",
                                     "RatingReviewMeLaterLocaleKey", "RatingReviewMeSureLocaleKey"},
                                    5);
    // Starts inactive because a scene opened without arguments switches no page, and both pages
    // would then be active at once.
    reviewMe.root->SetActive(false);
    popup->RatingPopupLikeMe = Engine::Ref<Engine::GameObject>(likeMe.root);
    popup->LikeMeLaterButton = Engine::Ref<Engine::Button>(likeMe.later);
    popup->LikeMeSureButton = Engine::Ref<Engine::Button>(likeMe.sure);
    popup->RatingPopupReviewMe = Engine::Ref<Engine::GameObject>(reviewMe.root);
    popup->ReviewMeLaterButton = Engine::Ref<Engine::Button>(reviewMe.later);
    popup->ReviewMeSureButton = Engine::Ref<Engine::Button>(reviewMe.sure);
}

}  // namespace

// Only hands over the builder's address; the popup's objects are made when the scene is loaded
// under these names.
void RatingScene::RegisterScenes() {
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::PopupRating, Constants::SceneNames::PopupRating,
                                        &BuildRating);
}

}  // namespace Quintara::Rating
