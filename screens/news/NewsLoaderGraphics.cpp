/*
 * Fills the news popup with cards and connects its closing to the rest of the game. The closing
 * actions are added before the list is loaded, because a load failure returns early and the
 * landing flow must still continue when the empty screen closes. The cards come from
 * NewsProvider's shared list and are made from the template that NewsScenes registers.
 */
#include "screens/news/NewsLoaderGraphics.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "screens/news/NewsArgs.h"
#include "screens/news/NewsClosedSignal.h"
#include "screens/news/NewsEntryGraphics.h"
#include "screens/news/NewsProvider.h"
#include "screens/popups/PopupBaseGraphics.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::News {

using ServiceLocator::GameServices;

void NewsLoaderGraphics::Start() {
    if (popup) {
        popup->OnPopupClosed.push_back([] {
            if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
                dispatcher->Dispatch(NewsClosedSignal{});
        });
        std::shared_ptr<NewsArgs> args;
        if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>())
            args = loader->GetSceneArguments<NewsArgs>(Constants::AssetBundleNames::SceneNews,
                                                       Constants::SceneNames::WhatsNew);
        // The HUD button opens the screen without arguments, so there may be no opener's action to
        // add.
        if (args && args->OnClose) popup->OnPopupClosed.push_back(args->OnClose);
    }
    // Clears the container before a load that may fail, so a failure leaves no old cards.
    DestroyEntries();
    const std::vector<std::shared_ptr<NewsEntry>>* entries = nullptr;
    try {
        // The pointer refers to the provider's cache, so the list is not copied.
        entries = &NewsProvider::LoadNewsFromBundle();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[NewsLoaderGraphics] ") + error.what());
        return;
    }
    DestroyEntries();
    if (!container) return;
    for (const auto& entry : *entries) {
        if (!entry->IsEnabled) continue;
        if (auto* view = Engine::Instantiate<NewsEntryGraphics>(NewsEntryGraphics::TEMPLATE_NAME, container.Get()))
            view->LoadEntryConfig(entry);
    }
}

void NewsLoaderGraphics::DestroyEntries() {
    if (!container) return;
    // Going from last to first keeps the remaining indexes valid even if a destroyed child leaves
    // the container at once.
    for (int i = container->childCount() - 1; i >= 0; --i) Engine::Destroy(container->GetChild(i));
}

}  // namespace Quintara::News
