/*
 * Forwards a screenshot request to the current UI's renderer and reports how it went: call
 * SaveScreenAsPng, wait until Pending() is false, then read Written().
 */
#include "screens/share/ScreenShotGenerator.h"

#include "engine/core/Application.h"
#include "engine/ui/UiSystem.h"

namespace Quintara::Share {

bool ScreenShotGenerator::SaveScreenAsPng(const std::filesystem::path& file) {
    auto* ui = Engine::UiSystem::Current();
    if (!ui) return false;
    const auto target = file.is_absolute() ? file : Engine::Application::PersistentDataPath() / file;
    ui->Renderer().RequestScreenshot(target);
    ui->SetRedrawNeeded();  // the frame is drawn even when nothing changed
    return true;
}

// Without a UI this is false, so a waiting caller is released and Written() then reports failure.
bool ScreenShotGenerator::Pending() {
    auto* ui = Engine::UiSystem::Current();
    return ui && ui->Renderer().ScreenshotPending();
}

bool ScreenShotGenerator::Written() {
    auto* ui = Engine::UiSystem::Current();
    return ui && ui->Renderer().ScreenshotWritten();
}

}  // namespace Quintara::Share
