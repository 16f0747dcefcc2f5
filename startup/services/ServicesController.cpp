/*
 * Builds the set of game services at start-up and takes it down again. The synchronous step is
 * meant to run before the awaited one, which then finds the trigger service already registered.
 * Both, like the pack offer, append to one list, and Dispose walks that list from front to back.
 * Disposal starts from a direct call or from the save archive's restore announcement.
 */
#include "startup/services/ServicesController.h"

#include <exception>

#include "engine/core/Debug.h"
#include "framework/app/KVApp.h"
#include "framework/errors/ExceptionText.h"
#include "persistence/savearchive/ISaveArchive.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/scenes/LoadingIndicator.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/SignalDispatcher.h"
#include "startup/triggers/GameTriggersService.h"
#include "startup/triggers/IGameTriggersService.h"

namespace Quintara::Services {

using ServiceLocator::GameServices;

std::shared_ptr<ServicesController> ServicesController::InitializeService(
    ExternalCreators creators, std::shared_ptr<Persistence::ISaveArchive> saveArchive) {
    auto controller = std::make_shared<ServicesController>(std::move(creators), std::move(saveArchive));
    // The first registered controller keeps its place, but the new one has subscribed to the
    // restore announcement as well if there is an archive.
    if (!GameServices::GetService<ServicesController>()) GameServices::RegisterService<ServicesController>(controller);
    return controller;
}

ServicesController::ServicesController(ExternalCreators creators,
                                       std::shared_ptr<Persistence::ISaveArchive> saveArchive)
    : creators_(std::move(creators)),
      saveArchive_(saveArchive ? std::move(saveArchive)
                               : std::dynamic_pointer_cast<Persistence::ISaveArchive>(KVKit::KVApp::SaveArchive)) {
    // The handler holds a bare this, so the subscription must end before the controller does; the
    // destructor and Dispose both see to it.
    if (saveArchive_) saveRestoringToken_ = saveArchive_->SubscribeSaveRestoring([this] { Dispose(); });
}

ServicesController::~ServicesController() { Unsubscribe(); }

void ServicesController::Unsubscribe() {
    // Token 0 stands for no subscription; the reset below makes the destructor's call after
    // Dispose do nothing.
    if (saveArchive_ && saveRestoringToken_ != 0) saveArchive_->UnsubscribeSaveRestoring(saveRestoringToken_);
    saveRestoringToken_ = 0;
}

void ServicesController::Append(const std::function<DisposableService()>& creator) {
    if (creator) disposableServices.push_back(creator());
}

void ServicesController::ConvertKVModulesToServices() { ServicesFactory::InitializeRemoteConfigService(); }

void ServicesController::SynchronousServicesInitialization() {
    using namespace SceneManagement;
    // Left out of the disposal list, because the module belongs to the framework.
    ServicesFactory::InitializeRemoteConfigService();
    Append(creators_.crashReporter);
    disposableServices.push_back(ServicesFactory::InitializeGameDatabase());
    // The source is asked for once and shared by the scene loader and the loading indicator; null
    // is passed on to both.
    auto scenes = creators_.sceneBundleSource ? creators_.sceneBundleSource() : nullptr;
    disposableServices.push_back(ServicesFactory::InitializeSceneLoader(StartingScene, scenes));
    // Registers the service without loading its conditions; the asynchronous step loads them into
    // the same instance.
    InitializeService<GameTriggers::IGameTriggersService, GameTriggers::GameTriggersService>();
    InitializeService<GameSignals::ISignalDispatcher, GameSignals::SignalDispatcher>();
    Append(creators_.socialLoginProvider);
    Append(creators_.cloudSaveClient);
    InitializeService<ITouchLocker, TouchLocker>();
    disposableServices.push_back(
        ServicesFactory::InitializeService<ILoadingIndicator>(std::make_shared<LoadingIndicator>(scenes)));
    Append(creators_.audioGameService);
    InitializeService<IBackKeyLocker, BackKeyLocker>();
    Append(creators_.vipService);
}

void ServicesController::InitializePackVipOffer() { Append(creators_.packVipOffer); }

KVKit::Task<void> ServicesController::AsynchronousServicesInitialization() {
    // The entry is appended after the creator's task has finished, so a service whose creation
    // fails is not listed.
    if (creators_.bgmController) disposableServices.push_back(co_await creators_.bgmController());
    if (creators_.currencyAnimation) disposableServices.push_back(co_await creators_.currencyAnimation());
    // Lists the trigger service a second time when the synchronous step has already done so.
    disposableServices.push_back(co_await ServicesFactory::InitializeTriggerBundles());
}

void ServicesController::Dispose() {
    if (disposed_) return;
    // Set before the work starts, so a call that arrives while services are being disposed returns
    // at once.
    disposed_ = true;
    // Emptying the locator may drop the last owner of this controller.
    auto keepAlive = weak_from_this().lock();
    Unsubscribe();
    // The locator is still filled here, so a service can look up others while it lets go.
    for (const auto& entry : disposableServices) {
        if (!entry) continue;
        try {
            entry.dispose();
        } catch (...) {
            // One service failing to let go must not keep the others (or a restart) from happening.
            Engine::Debug::LogException("[ServicesController] Disposing " + entry.name +
                                        " failed: " + KVKit::ExceptionText::Message(std::current_exception()));
        }
    }
    auto guarded = [](const std::function<void()>& step, const char* what) {
        if (!step) return;
        try {
            step();
        } catch (...) {
            Engine::Debug::LogException(std::string("[ServicesController] ") + what +
                                        " failed: " + KVKit::ExceptionText::Message(std::current_exception()));
        }
    };
    guarded(creators_.disposeLocalization, "Disposing localization");
    GameServices::Clear();
    // Bundles go last, after the services have been disposed and the locator has dropped its
    // references to them.
    guarded(creators_.unloadAllBundles, "Unloading the bundles");
}

}  // namespace Quintara::Services
