/*
 * Tests counters, flights and the service together on a real engine runtime that is stepped frame
 * by frame. The fixture installs a test balance, registers the service and creates a screen; each
 * test then adds counters and plays flights. Times are chosen around the two-second flight and the
 * 0.6-second count, with a margin for the flight's polling. Callbacks are counted rather than
 * flagged, so a second call would show up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "economy/SoftCurrencyLib.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "presentation/currency/CurrencyAnimation.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/timeline/CurrencyToTargetExtensionClip.h"
#include "startup/services/GameServices.h"

namespace {

using namespace Quintara::Currency;
using Quintara::ServiceLocator::GameServices;

// The service as the start-up makes it, a screen canvas for the counters and a balance.
class CurrencyAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        credit->Install();
        service = CurrencyAnimation::Instantiate();
        // Registered before any counter exists, because counters look the service up when they are
        // enabled.
        GameServices::RegisterService<ICurrencyAnimation>(service);
        screen = Engine::GameObject::Create("Screen");
        screen->AddComponent<Engine::Canvas>();
        screen->rectTransform.anchorMin = {0, 0};
        screen->rectTransform.anchorMax = {1, 1};
        screen->rectTransform.sizeDelta = {0, 0};
    }
    // Members are destroyed in reverse order of declaration, which would leave the runtime for
    // last. Resetting it here ends the engine's objects while the balance and the service still
    // exist.
    void TearDown() override { runtime.reset(); }

    void SetBalance(int balance) { credit->Balance = balance; }

    // Adds a counter with icon and label to the screen. The label is wired after the component was
    // added, so the frame stepped at the end lets Start write the value into it. Set the balance
    // before calling this, as the counter reads it on waking.
    CurrencyHolderGraphics& Counter(const std::string& name, Engine::Vector2 at) {
        auto* object = Engine::GameObject::Create(name, screen);
        object->rectTransform.anchoredPosition = at;
        auto* icon = Engine::GameObject::Create("Icon", object);
        auto* label = Engine::GameObject::Create("Text", object);
        auto* text = label->AddComponent<Engine::Text>();
        auto* holder = object->AddComponent<CurrencyHolderGraphics>();
        holder->CurrencyIcon = Engine::Ref<Engine::GameObject>(icon);
        holder->currencyText = Engine::Ref<Engine::Text>(text);
        Step(1);
        return *holder;
    }
    static int Flights() { return static_cast<int>(Engine::FindObjectsOfType<CurrencyToTarget>(true).size()); }
    void Step(int frames) { Engine::Testing::StepFrames(*runtime, frames); }
    // Converts to frames at 60 per second, rounded to the nearest: 0.3 seconds gives 18 frames,
    // 2.5 seconds 150.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    std::shared_ptr<ICurrencyAnimation> service;
    Engine::GameObject* screen = nullptr;
};

TEST_F(CurrencyAnimationTest, TheCounterShowsTheBalanceAndCountsToANewOneOverItsDuration) {
    SetBalance(100);
    auto& counter = Counter("Counter", {0, 0});
    EXPECT_EQ(counter.CurrentValue(), 100);
    EXPECT_EQ(counter.currencyText->text, "100");

    SetBalance(150);
    counter.UpdateCurrencyValue();
    // Half of the 0.6-second count, so the value must lie strictly between the old and the new
    // balance.
    Seconds(0.3);
    EXPECT_GT(counter.CurrentValue(), 100);
    EXPECT_LT(counter.CurrentValue(), 150);
    EXPECT_EQ(counter.currencyText->text, std::to_string(counter.CurrentValue()));
    // Brings the total to 0.7 seconds, past the end of the count.
    Seconds(0.4);
    EXPECT_EQ(counter.currencyText->text, "150");

    // A value set with force before the counter wakes stays; without force the balance replaces it.
    auto* forced = Engine::GameObject::Create("Forced", screen);
    // Inactive while the component is added, so that Awake runs only after the value was forced.
    forced->SetActive(false);
    auto* holder = forced->AddComponent<CurrencyHolderGraphics>();
    holder->SetHolderValue(7, true);
    forced->SetActive(true);
    EXPECT_EQ(holder->CurrentValue(), 7);
}

TEST_F(CurrencyAnimationTest, FlightsGoToTheCounterEnabledLastAndSkipOneDestroyedWithoutDeregistering) {
    // No counter has been created yet.
    EXPECT_THROW(service->GetCurrentHolder(), std::out_of_range);
    auto& below = Counter("Below", {0, 0});
    auto& popup = Counter("Popup", {0, 200});
    EXPECT_EQ(&service->GetCurrentHolder(), &popup);
    // Disabling deregisters the popup and leaves the one below as current; enabling it again
    // appends it at the end.
    popup.gameObject()->SetActive(false);
    EXPECT_EQ(&service->GetCurrentHolder(), &below);
    popup.gameObject()->SetActive(true);
    EXPECT_EQ(&service->GetCurrentHolder(), &popup);

    // Registered twice and destroyed: its disabling takes out one entry, the other one is found
    // destroyed and dropped with a warning.
    service->RegisterCurrencyHolder(below);
    // The entries are now below, popup, below. Destroying the counter removes the first of them,
    // so the dead entry is last and GetCurrentHolder has to step over it to reach the popup.
    Engine::Testing::LogCapture log;
    Engine::Destroy(below.gameObject());
    Step(1);
    EXPECT_EQ(&service->GetCurrentHolder(), &popup);
    EXPECT_TRUE(log.Contains("Attempted to get deleted currency holder instance."));
}

TEST_F(CurrencyAnimationTest, AFlightCallsBackOnceAtItsEndWithoutACounterOrWhenItsCounterGoesMidFlight) {
    // No counter on screen: the coins fly from the middle, and the caller still hears the end.
    int withoutCounter = 0;
    service->PlayCurrencyEarningAnimation(10, nullptr, [&] { ++withoutCounter; });
    EXPECT_EQ(Flights(), 1);
    // Halfway through the two-second flight, so no callback may have come yet.
    Seconds(1.0);
    EXPECT_EQ(withoutCounter, 0);
    // Now 2.5 seconds in total, which leaves room for the 0.1-second polling after the timeline's
    // end.
    Seconds(1.5);
    EXPECT_EQ(withoutCounter, 1);
    // Gives the finished flight object time to be destroyed.
    Step(2);
    EXPECT_EQ(Flights(), 0);

    // The counter destroyed while its coins fly.
    SetBalance(500);
    auto& counter = Counter("Counter", {0, 0});
    int midFlight = 0;
    // The balance changes before the flight, which merely displays the spending.
    SetBalance(400);
    service->PlayCurrencyConsumingAnimation(100, nullptr, [&] { ++midFlight; });
    Seconds(0.5);
    Engine::Destroy(counter.gameObject());
    // The flight refers to its counter weakly, so it plays on without it and ends as usual.
    Seconds(2.5);
    EXPECT_EQ(midFlight, 1);
    EXPECT_EQ(Flights(), 0);

    // The service disposed mid-flight takes the flight with it, and the caller still hears the end.
    int disposed = 0;
    service->PlayCurrencyEarningAnimation(10, nullptr, [&] { ++disposed; });
    // Three frames in, the flight is far from its end, so the callback can only come from its
    // destruction.
    Step(3);
    service->Dispose();
    Step(2);
    EXPECT_EQ(disposed, 1);
    int afterDispose = 0;
    service->PlayCurrencyEarningAnimation(10, nullptr, [&] { ++afterDispose; });
    // Checked without stepping a frame: with the object gone, the callback runs inside the play
    // call.
    EXPECT_EQ(afterDispose, 1);
}

TEST_F(CurrencyAnimationTest, TwoFlightsAtOnceEachKeepTheirOwnClipValuesAndCoins) {
    SetBalance(300);
    auto& counter = Counter("Counter", {0, 600});
    int earned = 0, spent = 0;
    service->PlayCurrencyEarningAnimation(10, nullptr, [&] { ++earned; });
    service->PlayCurrencyConsumingAnimation(200, nullptr, [&] { ++spent; });
    const auto flights = Engine::FindObjectsOfType<CurrencyToTarget>(true);
    ASSERT_EQ(flights.size(), 2u);
    auto first = flights[0]->Clip(), second = flights[1]->Clip();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The order in which the flights are found is not assumed, so the sum 10 + 200 = 210 and the
    // differing directions are compared instead.
    EXPECT_EQ(first->CurrencyDelta + second->CurrencyDelta, 210);
    EXPECT_NE(first->IsConsumingCurrency, second->IsConsumingCurrency);
    EXPECT_EQ(flights[0]->AnimationParams.HolderGraphics.Get(), &counter);

    // 5 coins earned, 10 spent, each flight its own.
    Step(1);
    // The registered service is only the weak wrapper, so the container is reached through the
    // component itself.
    const auto animations = Engine::FindObjectsOfType<CurrencyAnimation>(true);
    ASSERT_EQ(animations.size(), 1u);
    auto* container = animations[0]->currencyContainer.Get();
    ASSERT_NE(container, nullptr);
    // Both flights put their coins into the one container, so it holds 5 + 10 = 15.
    EXPECT_EQ(container->childCount(), 15);
    Seconds(2.5);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(spent, 1);
    // Each flight must have removed its own coins by its end.
    EXPECT_EQ(container->childCount(), 0);
}

TEST_F(CurrencyAnimationTest, AnEarningFlightCountsTheCounterUpWhenItsFirstCoinLands) {
    SetBalance(100);
    auto& counter = Counter("Counter", {0, 600});
    // Raised after the counter read 100, so it can reach 120 only by reading the balance again.
    SetBalance(120);
    // An empty callback is allowed; the flight tests it before calling.
    service->PlayCurrencyEarningAnimation(20, nullptr, nullptr);
    Seconds(0.9);
    EXPECT_EQ(counter.CurrentValue(), 100);  // the coins are still on their way
    // After 2.9 seconds both the two-second flight and a 0.6-second count are over.
    Seconds(2.0);
    EXPECT_EQ(counter.CurrentValue(), 120);
}

}  // namespace
