#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Quintara::News {

class NewsClosedSignal;

// The map's news button with its badge. This edition shows no news badge: the object removes
// itself when created. Kept whole: its click opens the news screen, and when the news screen
// closes the badge is shown while there is news and taken away when there is none.
class WhatsNewHudButton : public Engine::Behaviour {
public:
    // Scene-supplied.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::GameObject> alertIcon;  // the badge shown, may be empty
    Engine::Ref<Engine::GameObject> alertIconContainer;
    std::string alertIconTemplate;  // the badge's template

    // Opens the news screen ("scene-news"/"WhatsNew") additively, without arguments.
    void OpenWhatsNewOnClick();
    // 100 ms after the signal: a badge when there is news and none yet, none when there is no news.
    Engine::Routine CheckForNewsAlert(const NewsClosedSignal* signal);

    // The button's start, had the object stayed: wires the click and the news-closed listener.
    void Wire();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Subscription click_, newsClosed_;
    bool wired_ = false;
};

}  // namespace Quintara::News
