/*
 * Draws the ads tab: one button whose press calls OpenMediationDebugger.
 */
#include "app/devtools/SmallQATools.h"

#include <imgui.h>

namespace Quintara::QATools {

void MaxAdsQATools::Draw() {
    if (ImGui::Button("Mediation debugger")) OpenMediationDebugger();
}

}  // namespace Quintara::QATools
