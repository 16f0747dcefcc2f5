#pragma once
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "framework/time/DateTime.h"
#include "screens/daily/CalendarDayState.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Quintara::Daily {

class CalendarGraphics;

// One day cell of the daily calendar: its number, the solved picture once the level is completed,
// the pause mark of a saved attempt, and its state played on its animator. A locked day's button
// selects it and offers its purchase; an unlocked day's button selects it.
class CalendarDayGraphics : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Image> dayImage;
    Engine::Ref<Engine::GameObject> pauseIcon;
    Engine::Ref<Engine::Text> dayNumber;
    Engine::Ref<Engine::Button> lockedDayButton;
    Engine::Ref<Engine::Button> unlockedDayButton;
    // Where the number goes while the solved picture shows: moved by the offset, this high, at
    // most this font size.
    Engine::Vector2 numberOffsetWithPicture{0, 0};
    float numberHeightWithPicture = 40;
    int numberFontSizeWithPicture = 32;

    void Init(CalendarGraphics& owner);
    // Stores the state and fires its animator trigger; None is out of range.
    void SetState(CalendarDayState state);
    CalendarDayState DayState() const { return dayState_; }

    const KVKit::DateTime& LevelDate() const { return levelDate_; }
    // Also writes the day number and puts the day's solved picture into the day image.
    void SetLevelDate(const KVKit::DateTime& date);
    const std::shared_ptr<Engine::Sprite>& DayImage() const;

    void EnableDayImage();
    void DisableDayImage();
    void EnablePauseIcon();
    void DisablePauseIcon();
    void EnableDayNumber();
    void DisableDayNumber();

    void OnLockedButtonClicked();
    void OnUnlockedButtonClicked();

protected:
    void Awake() override;

private:
    struct NumberPlace {
        Engine::Vector2 position;
        Engine::Vector2 size;
        int fontSize = 0;
    };
    void PlaceDayNumber(bool overPicture);
    static void Show(const Engine::Ref<Engine::GameObject>& object, bool shown);

    Engine::Ref<CalendarGraphics> calendarGraphics_;
    KVKit::DateTime levelDate_;
    CalendarDayState dayState_ = CalendarDayState::None;
    std::optional<NumberPlace> numberPlace_;
    Engine::Subscription lockedClick_;
    Engine::Subscription unlockedClick_;
};

}  // namespace Quintara::Daily
