/*
 * Maps the safe area from screen pixels to the parent canvas's units and lays this object's
 * rectangle over it. Being enabled subscribes to the app's screen-change event, which drives
 * UpdateDimensions, and being disabled unsubscribes.
 */
#include "framework/ui/KVSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Screen.h"
#include "framework/app/KVApp.h"
#include "framework/errors/ArgumentNullException.h"

namespace KVKit {

void KVSafeArea::Awake() {
    SetReferences();
    KVApp::ForceScreenResizeEvent();
}

void KVSafeArea::OnEnable() {
    SetReferences();
    // A token of 0 means not subscribed, which prevents a double subscription. Subscribing comes
    // before the forced event so that this object hears it.
    if (!token_) token_ = KVApp::ScreenSizeChangedEvent.Subscribe([this] { UpdateDimensions(); });
    KVApp::ForceScreenResizeEvent();
}

void KVSafeArea::OnDisable() {
    // The subscribed function captures this object, so it must not stay registered after
    // disabling.
    KVApp::ScreenSizeChangedEvent.Unsubscribe(token_);
    token_ = 0;
}

void KVSafeArea::SetReferences() {
    auto* parent = gameObject()->parent();
    if (!parent) throw ArgumentNullException("Parent transform is null");
    if (!parent->GetComponent<Engine::Canvas>()) throw ArgumentNullException("Must have Parent Canvas");
    parent_ = parent;
}

void KVSafeArea::UpdateDimensions() {
    if (!parent_) return;
    const auto area = Engine::Screen::safeArea();
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    // The sizes are divisors below; without a real screen the rectangle is left as it was.
    if (w <= 0.0f || h <= 0.0f) return;
    // The parent's laid-out size is preferred, with its size delta as the fallback. On a screen
    // 2000 high with a parent 1000 high, a safe area at y 100 and 1800 high becomes position 50
    // and height 900.
    const auto space = Engine::RectLayout::SpaceOf(*parent_);
    const Engine::Vector2 parentSize = space ? Engine::Vector2{space->rect.width, space->rect.height}
                                             : Engine::Vector2{parent_->rectTransform.sizeDelta};
    auto& rect = rectTransform();
    rect.pivot = {0.0f, 0.0f};
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 0.0f};
    // With both anchors at the lower-left corner, the offset of that corner is the anchored
    // position and the size is the size delta.
    rect.anchoredPosition = {area.x / w * parentSize.x, area.y / h * parentSize.y};
    rect.sizeDelta = {area.width / w * parentSize.x, area.height / h * parentSize.y};
}

KVSafeArea::Offsets KVSafeArea::GetSafeAreaOffsets() {
    const auto area = Engine::Screen::safeArea();
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    Offsets offsets;
    offsets.left = static_cast<int>(area.x);
    // The far margins are what remains: for a height of 2000, an area at y 60 and 1840 high leaves
    // a bottom of 60 and a top of 100.
    offsets.right = width - static_cast<int>(area.width) - offsets.left;
    offsets.bottom = static_cast<int>(area.y);
    offsets.top = height - static_cast<int>(area.height) - offsets.bottom;
    return offsets;
}

}  // namespace KVKit
