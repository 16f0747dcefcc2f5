/*
 * Shows one short message at a time in a single pill that is built on first use. Show goes through
 * Instance to Display, which sets the text and starts HideLater; that routine takes the pill down
 * again. The static instance_ and the handle hide_ tie these steps together.
 */
#include "screens/popups/ToastMessage.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectAnchors.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"

namespace Quintara::Popups {

using Art::UiSpriteNames;
using Art::UiStyle;
using namespace UI;

namespace {
constexpr Engine::Vector2 kPill{920, 144};
constexpr float kAboveFoot = 320;  // clear of the menu bar and the level's bottom bar
}  // namespace

ToastMessage& ToastMessage::Instance() {
    if (instance_) return *instance_;
    auto* root = Engine::GameObject::Create("ToastMessage");
    root->AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
    Engine::DontDestroyOnLoad(root);
    auto* toast = root->AddComponent<ToastMessage>();
    auto& pill = Element(*root, "ToastPill", {}, kPill);
    Engine::RectAnchors::Pin(pill.rectTransform, Engine::TextAnchor::LowerCenter, kPill, {0, kAboveFoot});
    SpriteImage(pill, UiSpriteNames::Chip, UiStyle::Ink);
    auto& text = LocalizedLabel(pill, "ToastText", "", {0, 2}, {kPill.x - 2 * UiStyle::PopupPadding, 96},
                                UiStyle::BodySize, UiStyle::OnColour, Face::Bold);
    text.alignment = Engine::TextAnchor::MiddleCenter;
    toast->pill = &pill;
    toast->message = text.gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    pill.SetActive(false);
    instance_ = toast;
    return *toast;
}

void ToastMessage::Show(const std::string& localeKey, const std::string& value) {
    Instance().Display(localeKey, value);
}

// Hands `opened` back unchanged, so a caller can wrap the result of opening a link and still
// return it.
bool ToastMessage::SayWhenNotOpened(bool opened) {
    if (!opened) Show(LinkUnavailableLocaleKey);
    return opened;
}

std::string ToastMessage::ShownKey() { return instance_ ? instance_->shownKey_ : std::string(); }

void ToastMessage::Display(const std::string& localeKey, const std::string& value) {
    // Without this, the previous message's timer would go on: a second toast shown 2 seconds after
    // the first would vanish after 0.5 seconds instead of 2.5.
    if (hide_) StopRoutine(hide_);
    shownKey_ = localeKey;
    if (message) {
        // Drops the {0} of the message before, which would otherwise still be there for a text
        // shown without a value.
        message->ClearValues();
        message->SetKey(localeKey);
        if (!value.empty()) message->InsertValue(value);
    }
    if (pill) pill->SetActive(true);
    hide_ = StartRoutine(HideLater());
}

Engine::Routine ToastMessage::HideLater() {
    co_await Engine::WaitForSecondsRealtime(DisplaySeconds);
    hide_ = {};
    shownKey_.clear();
    if (pill) pill->SetActive(false);
}

void ToastMessage::OnDestroy() {
    // Lets the next Show build a new toast instead of using a destroyed one.
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace Quintara::Popups
