/*
 * Turns a press or release on a clue holder into a signal that carries the line's type and index,
 * sent through the dispatcher held by the game services.
 */
#include "puzzle/scene/ClueHolderSignals.h"

#include "nonogram/signals/ClueHolderPressedSignal.h"
#include "nonogram/signals/ClueHolderReleasedInSignal.h"
#include "nonogram/signals/ClueHolderReleasedOutSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Nonogram {

namespace {
template <class TSignal>
void Send(const Line& line) {
    // The dispatcher is looked up anew for each signal; when there is none, the signal is dropped
    // silently.
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(TSignal(line.Type, line.Index));
}
}  // namespace

void SendClueHolderPressed(const Line& line) { Send<ClueHolderPressedSignal>(line); }

void SendClueHolderReleased(const Line& line, bool pointerIn) {
    if (pointerIn)
        Send<ClueHolderReleasedInSignal>(line);
    else
        Send<ClueHolderReleasedOutSignal>(line);
}

}  // namespace Quintara::Nonogram
