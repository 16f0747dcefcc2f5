#pragma once
#include "nonogram/board/NonogramToolButtons.h"
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent when the player selects a tool.
class ToolChangedSignal : public GameSignals::Signal {
public:
    explicit ToolChangedSignal(NonogramToolButtons selectedTool) : SelectedTool(selectedTool) {}
    NonogramToolButtons SelectedTool;
};

}  // namespace Quintara::Nonogram
