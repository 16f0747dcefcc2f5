#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "framework/async/Task.h"
#include "startup/services/DisposableService.h"
#include "startup/services/ServicesFactory.h"

namespace Quintara::Persistence {
class ISaveArchive;
}

namespace Quintara::Services {

// Creates the game services, registers each in GameServices in the fixed start-up order, and
// disposes them all when a save archive is about to be restored (the framework then restarts and
// a new start-up builds a new set).
class ServicesController : public std::enable_shared_from_this<ServicesController> {
public:
    // Services whose code lives in the folders built on top of this one: the wiring hands in their
    // creators, each of which registers its service and returns it. An absent creator leaves its
    // service unregistered.
    struct ExternalCreators {
        std::function<DisposableService()> crashReporter;                   // ICrashReporter
        std::function<DisposableService()> socialLoginProvider;             // ISocialLoginProvider
        std::function<DisposableService()> cloudSaveClient;                 // ICloudSaveClient
        std::function<DisposableService()> audioGameService;                // IAudioGameService
        std::function<DisposableService()> vipService;                      // IVipService
        std::function<DisposableService()> packVipOffer;                    // IPackVipOfferService
        std::function<KVKit::Task<DisposableService>()> bgmController;      // IBgmController
        std::function<KVKit::Task<DisposableService>()> currencyAnimation;  // ICurrencyAnimation
        std::function<void()> disposeLocalization;
        std::function<void()> unloadAllBundles;
        // Where the scene loader and the loading indicator load scenes from; none: the engine's
        // scene registry.
        std::function<std::shared_ptr<SceneManagement::ISceneBundleSource>()> sceneBundleSource;
    };

    static inline const std::string StartingScene = "GameInitialization";

    // A new controller, registered under ServicesController unless one is registered already
    // (that one stays; the new one is still returned).
    static std::shared_ptr<ServicesController> InitializeService(
        ExternalCreators creators = {}, std::shared_ptr<Persistence::ISaveArchive> saveArchive = nullptr);

    // Subscribes Dispose to the save archive's restore announcement (the framework's module when
    // none is given).
    explicit ServicesController(ExternalCreators creators = {},
                                std::shared_ptr<Persistence::ISaveArchive> saveArchive = nullptr);
    virtual ~ServicesController();
    ServicesController(const ServicesController&) = delete;
    ServicesController& operator=(const ServicesController&) = delete;

    // Remote configuration, game database, scene loader, game triggers, signal dispatcher, social
    // login, cloud save, touch locker, loading indicator, audio service, back-key locker, VIP.
    void SynchronousServicesInitialization();
    void InitializePackVipOffer();
    // Music, currency animation, then the game-triggers content; a failure skips the later steps.
    KVKit::Task<void> AsynchronousServicesInitialization();

    template <class TInterface, class T>
    void InitializeService() {
        disposableServices.push_back(ServicesFactory::InitializeService<TInterface, T>());
    }

    // The framework's remote configuration under IRemoteConfig, as the synchronous services do
    // first. Nothing calls it.
    void ConvertKVModulesToServices();

    // Disposes every listed service in creation order (a failing one is logged and the rest still
    // go), then localization, then empties the locator and lets go of every bundle. Once only.
    virtual void Dispose();

    const std::vector<DisposableService>& DisposableServices() const { return disposableServices; }
    // A service created by a later start-up step (a campaign), disposed after the earlier ones.
    void AddDisposableService(DisposableService service) {
        if (service) disposableServices.push_back(std::move(service));
    }

private:
    void Append(const std::function<DisposableService()>& creator);
    void Unsubscribe();

    ExternalCreators creators_;
    std::vector<DisposableService> disposableServices;
    std::shared_ptr<Persistence::ISaveArchive> saveArchive_;
    int saveRestoringToken_ = 0;
    bool disposed_ = false;
};

}  // namespace Quintara::Services
