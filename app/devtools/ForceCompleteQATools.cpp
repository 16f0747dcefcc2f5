/*
 * Two developer tools that act on the level now open. Each looks the screen up at the moment of
 * the tap and keeps no pointer, so a level closed in between is noticed and only logged.
 */
#include "app/devtools/ForceCompleteQATools.h"

#include <imgui.h>

#include "app/devtools/QAPanelsTool.h"
#include "engine/core/Debug.h"
#include "puzzle/powerups/ScatterReveal.h"
#include "puzzle/scene/NonogramScene.h"
#include "puzzle/screen/NonogramGraphics.h"

namespace Quintara::QATools {

void ForceCompleteQATools::ForceComplete() {
    auto* screen = Nonogram::NonogramScene::Find().screen;
    if (!screen) {
        Engine::Debug::LogWarning(NOT_FOUND);
        return;
    }
    screen->ForceComplete(false);
}

void ForceCompleteQATools::Draw() {
    if (ImGui::Button("Force complete")) ForceComplete();
    QAPanelsTool::Track("Level/ForceComplete");
}

void PowerupsQATool::OnShown() {
    if (!Nonogram::NonogramScene::Find().screen) Engine::Debug::LogError(NOT_FOUND);
}

void PowerupsQATool::TestScatterSpray() {
    auto* screen = Nonogram::NonogramScene::Find().screen;
    // The rule works on the board itself, so a screen that has no board is turned down as well.
    if (!screen || !screen->Board()) {
        Engine::Debug::LogError(NOT_FOUND);
        return;
    }
    Nonogram::ScatterReveal(*screen->Board()).SolveRandomCells();
}

void PowerupsQATool::Draw() {
    if (ImGui::Button("Test scatter reveal")) TestScatterSpray();
    QAPanelsTool::Track("Powerups/ScatterReveal");
}

}  // namespace Quintara::QATools
