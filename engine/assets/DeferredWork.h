#pragma once
#include <functional>

namespace Engine::Detail {

// Runs `step` once per frame on the frame loop's thread (in the poll phase), from the next frame on,
// until it returns true; that next frame starts without waiting for the rest of the frame budget. Without a frame loop
// it runs at once with mustFinish set, and then has to finish (blocking if it must).
void RunUntilDone(std::function<bool(bool mustFinish)> step);

}  // namespace Engine::Detail
