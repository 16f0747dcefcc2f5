#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quintara::Daily {

// Pages the daily calendar between months, not before January 2017 and to no month whose 1st is
// more than 40 days ahead, and announces each change with MonthChangedSignal.
class MonthSelectorGraphics : public Engine::Behaviour {
public:
    static constexpr int FIRST_YEAR_DAILY = 2017;

    Engine::Ref<Engine::Button> changeMonthButtonLeft;
    Engine::Ref<Engine::Button> changeMonthButtonRight;
    Engine::Ref<Engine::Text> currentMonthYearText;
    int selectorCurrentMonth = 1;
    int selectorCurrentYear = FIRST_YEAR_DAILY;

    void ChangeMonth(int increment);
    void OnSelectorChangedToNextMonth() { ChangeMonth(+1); }
    void OnSelectorChangedToPreviousMonth() { ChangeMonth(-1); }
    void UpdateMonthText();

protected:
    void Awake() override;
    // Once the labels of the scene have woken, so that the month's text stays.
    void Start() override { UpdateMonthText(); }
    void OnDestroy() override;

private:
    Engine::Subscription leftClick_;
    Engine::Subscription rightClick_;
};

}  // namespace Quintara::Daily
