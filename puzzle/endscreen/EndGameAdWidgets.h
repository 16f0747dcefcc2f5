#pragma once

namespace Engine {
class GameObject;
}

namespace Quintara::Nonogram {

class NonogramEndGame;

// The end screen's parts for a player who is not VIP, all hidden until their flows show them: the
// video badges on the next button (an ad ready or not, while the next level is locked behind
// one), the reward-video button beside the reward, and the toast "the video is not ready".
struct EndGameAdWidgets {
    EndGameAdWidgets() = delete;
    static void Build(Engine::GameObject& panel, NonogramEndGame& screen);
};

}  // namespace Quintara::Nonogram
