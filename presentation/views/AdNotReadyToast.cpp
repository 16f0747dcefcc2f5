/*
 * Assembles the toast from ScreenKit parts: a 720 x 120 element with its own canvas, an ink
 * backing and a localized bold label. FeedbackAdNotReady goes on last, when the backing and the
 * label are already there.
 */
#include "presentation/views/AdNotReadyToast.h"

#include "economy/ads/FeedbackAdNotReady.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "presentation/art/UiStyle.h"
#include "presentation/views/ScreenKit.h"

namespace Quintara::UI {

using Art::UiStyle;

Engine::GameObject& AdNotReadyToast(Engine::GameObject& parent, float bottom) {
    auto& toast = Element(parent, "FeedbackAdNotReady", {}, {720, 120});
    // PinAt takes the size back from the element, so Element has to set it first.
    PinAt(toast, Engine::TextAnchor::LowerCenter, {0, bottom});
    toast.AddComponent<Engine::Canvas>()->sortingOrder = 95;  // over the screen, under popups
    Fill(toast, UiStyle::Ink);
    LocalizedLabel(toast, "Text", "MapEventAdNotReadyLocaleKey", {0, 0}, {680, 100}, UiStyle::BodySize,
                   UiStyle::OnColour, Face::Bold);
    toast.AddComponent<Economy::Ads::FeedbackAdNotReady>();
    return toast;
}

}  // namespace Quintara::UI
