#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "screens/special/MapSpecialScene.h"
#include "screens/special/PageMarkerContainerGraphics.h"
#include "screens/special/PageMarkerGraphics.h"
#include "screens/special/ScrollerControl.h"
#include "screens/special/ScrollerSelectionChangedSignal.h"
#include "screens/special/SpecialCampaignBlock.h"
#include "screens/special/SpecialCampaignScroller.h"
#include "startup/services/GameServices.h"
#include "startup/signals/SignalDispatcher.h"

namespace {

using namespace Quintara::Special;
using Quintara::ServiceLocator::GameServices;
using State = ScrollerStateName;

constexpr float kPixelsPerCard = 384;  // a 768-unit card on a 540-pixel-wide window

// A strip of `cards` plain cards under a scroller that reads its finger from `touches`.
class CarouselTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(dispatcher);
        selections_ = dispatcher->AddScopedListener<ScrollerSelectionChangedSignal>(
            [this](const ScrollerSelectionChangedSignal* s) { selections.push_back(s->SelectedIndex); });
    }

    SpecialCampaignScroller& Strip(int cards) {
        strip = Engine::GameObject::Create("Strip");
        scroller = std::make_unique<SpecialCampaignScroller>(strip);
        for (int i = 0; i < cards; ++i) {
            auto* card = Engine::GameObject::Create("Card" + std::to_string(i), strip);
            scroller->AddBlock(*card->AddComponent<SpecialCampaignBlock>());
        }
        scroller->Control().SetInputSource([this] {
            ScrollerControl::Input input;
            input.touches = touches;
            input.pixelsPerCard = kPixelsPerCard;
            return input;
        });
        return *scroller;
    }
    // One frame of `dt` with the finger (if any) as given.
    void Frame(float dt, std::vector<Engine::Touch> fingers = {}) {
        touches = std::move(fingers);
        scroller->Update(dt);
    }
    static Engine::Touch Finger(Engine::TouchPhase phase, float dx = 0) {
        Engine::Touch touch;
        touch.phase = phase;
        touch.deltaPosition = {dx, 0};
        return touch;
    }
    // A finger goes down, moves `pixels` to the right (negative: left) over `seconds` at `fps`,
    // and stays down; answers the strip's offset then.
    float Drag(float pixels, float seconds, int fps) {
        const float dt = 1.0f / static_cast<float>(fps);
        const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(fps)));
        Frame(dt, {Finger(Engine::TouchPhase::Began)});
        for (int i = 0; i < frames; ++i)
            Frame(dt, {Finger(Engine::TouchPhase::Moved, pixels / static_cast<float>(frames))});
        return scroller->Control().Offset;
    }

    Engine::Runtime runtime;
    std::shared_ptr<Quintara::GameSignals::SignalDispatcher> dispatcher =
        std::make_shared<Quintara::GameSignals::SignalDispatcher>();
    Engine::GameObject* strip = nullptr;
    std::unique_ptr<SpecialCampaignScroller> scroller;
    std::vector<Engine::Touch> touches;
    std::vector<int> selections;

private:
    Engine::Subscription selections_;
};

// Leaving a drag selects the nearest card, halves to the even one, clamped to the carousel.
TEST_F(CarouselTest, ReleasingSnapsToTheNearestCard) {
    struct Case {
        float offset;
        int selected;
    };
    for (const Case& c : {Case{0.4f, 0}, Case{0.6f, 1}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.7f, 0}, Case{9.0f, 3}}) {
        auto& carousel = Strip(4);
        carousel.Control().GoToPressedState();
        carousel.Control().Offset = c.offset;
        carousel.Control().GoToReleasedState();
        EXPECT_EQ(carousel.CurrentSelection(), c.selected) << c.offset;
    }
}

// The release ease covers the same ground in the same time at any frame rate and never passes
// its card, even on very slow frames.
TEST_F(CarouselTest, TheReleaseEaseIsTheSameAtAnyFrameRateAndNeverOvershoots) {
    const float expected = 2.0f * (1.0f - std::exp(-ScrollerControl::SCROLL_SPEED * 0.5f));
    const float early = 2.0f * (1.0f - std::exp(-ScrollerControl::SCROLL_SPEED * 0.05f));
    for (int fps : {4, 30, 60, 240}) {
        auto& carousel = Strip(3);
        carousel.ScrollToSelection(2);
        const int frames = fps / 2;
        float highest = 0;
        for (int i = 0; i < frames; ++i) {
            Frame(1.0f / static_cast<float>(fps));
            highest = std::max(highest, carousel.Control().Offset);
        }
        EXPECT_NEAR(carousel.Control().Offset, expected, 1e-4) << fps << " fps";
        EXPECT_LE(highest, 2.0f) << fps << " fps";
    }
    // Sampled at 20 and 240 fps, the first 50 ms agree too.
    for (int fps : {20, 240}) {
        auto& carousel = Strip(3);
        carousel.ScrollToSelection(2);
        for (int i = 0; i < fps / 20; ++i) Frame(1.0f / static_cast<float>(fps));
        EXPECT_NEAR(carousel.Control().Offset, early, 1e-4) << fps << " fps";
    }
}

// A drag moves the strip by the finger's distance, whatever the frame rate: 384 pixels are one
// card; lifting the finger snaps to the nearest card and eases there.
TEST_F(CarouselTest, ADragFollowsTheFingersDistanceAtAnyFrameRate) {
    for (int fps : {30, 60, 240}) {
        auto& carousel = Strip(3);
        const float offset = Drag(-480, 0.4f, fps);
        EXPECT_EQ(carousel.Control().CurrentState(), State::Pressed) << fps;
        EXPECT_NEAR(offset, 480 / kPixelsPerCard, 1e-3) << fps << " fps";
        Frame(1.0f / static_cast<float>(fps), {Finger(Engine::TouchPhase::Ended)});
        EXPECT_EQ(carousel.Control().CurrentState(), State::Released);
        EXPECT_EQ(carousel.CurrentSelection(), 1) << fps;
        for (int i = 0; i < fps; ++i) Frame(1.0f / static_cast<float>(fps));
        EXPECT_NEAR(carousel.Control().Offset, 1.0f, 1e-3) << fps << " fps";
    }
}

// A finger that moves less than 50 pixels in all is a tap: the strip stays. Two fingers move
// nothing, while the ease goes on.
TEST_F(CarouselTest, ShortMovesAndTwoFingersDoNotDrag) {
    auto& carousel = Strip(3);
    Drag(-40, 0.5f, 60);
    EXPECT_EQ(carousel.Control().CurrentState(), State::Released);
    EXPECT_FLOAT_EQ(carousel.Control().Offset, 0.0f);

    auto& two = Strip(3);
    two.ScrollToSelection(1);
    for (int i = 0; i < 30; ++i)
        Frame(1.0f / 60, {Finger(Engine::TouchPhase::Moved, -200), Finger(Engine::TouchPhase::Moved, -200)});
    EXPECT_EQ(two.Control().CurrentState(), State::Released);
    EXPECT_NEAR(two.Control().Offset, 1.0f, 1e-3) << "the ease runs under two fingers";
    two.Control().GoToPressedState();
    const float before = two.Control().Offset;
    Frame(1.0f / 60, {Finger(Engine::TouchPhase::Moved, -200), Finger(Engine::TouchPhase::Moved, -200)});
    Frame(1.0f / 60, {Finger(Engine::TouchPhase::Ended), Finger(Engine::TouchPhase::Ended)});
    EXPECT_FLOAT_EQ(two.Control().Offset, before);
    EXPECT_EQ(two.Control().CurrentState(), State::Pressed);
}

// Selections are clamped and announced; SetSelection jumps there, the strip keeps only the
// cards near its offset active and places each card 768 units after the one before.
TEST_F(CarouselTest, SelectionsAreClampedAnnouncedAndShowTheCardsNearThem) {
    auto& empty = Strip(0);
    empty.SetSelection(3);
    EXPECT_EQ(empty.CurrentSelection(), 0);

    auto& carousel = Strip(5);
    selections.clear();
    carousel.SetSelection(7);
    EXPECT_EQ(carousel.CurrentSelection(), 4);
    EXPECT_FLOAT_EQ(carousel.Control().Offset, 4.0f);
    EXPECT_EQ(selections, std::vector<int>{4});
    carousel.Control().SelectPrevious();
    EXPECT_EQ(carousel.CurrentSelection(), 3);
    carousel.Control().GoToPressedState();
    carousel.Control().SelectNext();
    EXPECT_EQ(carousel.CurrentSelection(), 3) << "no step while dragged";

    carousel.SetSelection(2);
    Frame(1.0f / 60);
    std::vector<bool> active;
    for (int i = 0; i < 5; ++i) active.push_back(carousel.GetBlockAt(i)->gameObject()->activeSelf());
    EXPECT_EQ(active, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_FLOAT_EQ(carousel.GetBlockAt(3)->gameObject()->rectTransform.anchoredPosition.x, 3 * 768.0f);
    EXPECT_FLOAT_EQ(carousel.Control().ScrollContainer()->rectTransform.anchoredPosition.x, -2 * 768.0f);
    EXPECT_FALSE(carousel.GetBlockAt(5));
}

// The markers: one a card, the selection lit, following the scroller; none without cards.
TEST_F(CarouselTest, PageMarkersLightTheSelectedCard) {
    MapSpecialScene::RegisterTemplates();
    auto* row = Engine::GameObject::Create("Markers");
    auto* markers = row->AddComponent<PageMarkerContainerGraphics>();
    markers->markerTemplate = MapSpecialScene::PageMarkerTemplate;
    auto lit = [&] {
        std::vector<bool> on;
        for (const auto& marker : markers->PageMarkers()) on.push_back(marker && marker->IsEnabled());
        return on;
    };
    markers->SetupPageMarkers(0, 2);
    EXPECT_TRUE(markers->PageMarkers().empty());
    EXPECT_EQ(markers->CurrentSelection(), 0);

    markers->SetupPageMarkers(3, 5);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
    auto& carousel = Strip(3);
    carousel.SetSelection(0);
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    markers->SetupPageMarkers(2, 1);
    Engine::Testing::StepFrames(runtime, 1);
    EXPECT_EQ(row->childCount(), 2) << "the earlier markers are gone";
    EXPECT_EQ(lit(), (std::vector<bool>{false, true}));
}

}  // namespace
