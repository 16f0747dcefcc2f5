#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/async/Promise.h"
#include "framework/async/Task.h"
#include "framework/util/Event.h"
#include "startup/boot/IGameContentSteps.h"
#include "startup/boot/IMigrationSteps.h"
#include "startup/services/ServicesController.h"

namespace Quintara::Services {
class ServicesController;
}

namespace Quintara::Initialization {

// The game's own start-up: builds the game services, then runs the ordered start-up steps while
// publishing a progress value. The start-up screen owns one per start-up, shows its progress and
// opens the first scene when it is done.
//
// Steps 0.1 to 0.8 each drop their own failure and the sequence goes on; after 0.8 a failure
// ends Run (InitializationComplete then stays false). Steps whose subsystems are not built yet do
// nothing but set their progress.
class GameInitialization {
public:
    GameInitialization();
    virtual ~GameInitialization();
    GameInitialization(const GameInitialization&) = delete;
    GameInitialization& operator=(const GameInitialization&) = delete;

    // The game's folders above this one hand in how their services are created and how the texts
    // are loaded; set before the start-up scene opens. Empty means: none.
    static void SetServiceCreators(Services::ServicesController::ExternalCreators creators);
    static void SetLocalizationLoader(std::function<void()> loader);
    // The economy's part of the first-time settings (step 0.7): the starting soft currency, set
    // only for a player who has no balance yet. Its failure is the step's.
    static void SetStartingSoftCurrency(std::function<void()> step);
    // The start-up cloud sync after step 0.8 (it syncs only when a social login is active); none:
    // no sync.
    static void SetCloudSync(std::function<KVKit::Task<void>()> sync);
    // The content steps (0.3, 0.4, 0.8 and the first level); none leaves those steps empty.
    static void SetContentSteps(std::shared_ptr<IGameContentSteps> steps);
    static const std::shared_ptr<IGameContentSteps>& ContentSteps() { return contentSteps_; }
    // Makes the save migration of each start-up (steps 0.1, 0.2 and 0.6); none: nothing to migrate.
    static void SetMigrationSteps(std::function<std::shared_ptr<IMigrationSteps>()> factory);

    // Loads the texts with the installed loader; never fails (a failure is logged).
    KVKit::Task<void> RunLocalization();
    KVKit::Task<void> Run();
    // In 0..1: (p + m + 1) / 3 with p the step progress and m the migration's own progress, or
    // (p + 1) / 2 once the migration found nothing to do.
    float GetProgress() const;

    // What the operations below reach in the folders above this one (login, shop, analytics); the
    // game installs them. An empty member does nothing, and an absent login reads as not logged.
    struct ExternalOperations {
        // Whether the framework login holds a hosted-backend login.
        std::function<bool()> IsLoggedIntoBackend;
        // Subscribes the game's login handler to the framework login's login results.
        std::function<void()> ListenToLogins;
        // The "notification_state" user property.
        std::function<void()> SendNotificationState;
        // The shop library's restore of purchases.
        std::function<KVKit::Promise<void>()> RestorePurchases;
        // The experiment, creation-date, days-since-creation, days-played and cumulative-purchases
        // user properties, in this order.
        std::function<void()> SendStartUserProperties;
    };
    static void SetExternalOperations(ExternalOperations operations);
    // Starts the marketing SDK (a platform library the game's wiring reaches); run, guarded, at
    // the end of construction.
    static void SetMarketingSdkStart(std::function<void()> start);

    // The mean progress of the campaigns' resources providers (0 without any). Nothing calls it.
    float GetResourcesProviderProgress() const;
    // Logs the hosted-backend login state; logged in, the analytics user id is updated (or the
    // login rescheduled); otherwise the game's login handler hears later logins. Then the
    // notification state is sent. Nothing calls it.
    static void InitializeUserProperties();
    // Asks the shop library to restore purchases and logs the outcome. Nothing calls it.
    static void ForceRestorePurchases();
    // Sends the start-up's user properties (ExternalOperations::SendStartUserProperties). Nothing calls it.
    static void SendAnalytics();

    // Completes at once; the steps await it with a description of what they are doing.
    static KVKit::Task<void> ReportCurrentTask(const std::string& taskDesc);
    // The start-up screen subscribes its task label; nothing raises it.
    static inline KVKit::Event<std::string> OnTaskDescriptionChange;

    bool InitializationComplete() const { return initializationComplete_; }
    // True when this start-up created the first-play onboarding row.
    bool IsFirstTime() const { return isFirstTime_; }
    // Deletes the first-play onboarding row this start-up created, when its first level could not
    // be opened: the next start is a first play again.
    void ForgetFirstPlay();
    float LoadingProgress() const { return loadingProgress; }

protected:
    // The steps of Run, in order. Each is a seam a test can replace to make it fail.
    virtual KVKit::Task<void> RunFixtures();                         // 0.1
    virtual KVKit::Task<void> Migration();                           // 0.2
    virtual KVKit::Task<void> DLCDownload();                         // 0.3
    virtual KVKit::Task<void> InitializeCampaignProgressions();      // 0.4
    virtual KVKit::Task<void> AsynchronousServicesInitialization();  // 0.5
    virtual KVKit::Task<void> PostInitializationMigration();         // 0.6
    virtual void InitializeFirstTimePlayerSettings();                // 0.7
    virtual KVKit::Task<void> DownloadPriorityPackages();            // 0.8
    virtual KVKit::Task<void> SyncCloudSave();
    virtual KVKit::Task<void> StartExternalServices();

    float loadingProgress = 0.0f;

private:
    void SetProgress(float progress);

    static inline Services::ServicesController::ExternalCreators serviceCreators_;
    static inline std::function<void()> localizationLoader_;
    static inline std::function<void()> startingSoftCurrency_;
    static inline std::function<KVKit::Task<void>()> cloudSync_;
    static inline std::function<void()> marketingSdkStart_;
    static inline std::shared_ptr<IGameContentSteps> contentSteps_;
    static inline std::function<std::shared_ptr<IMigrationSteps>()> migrationFactory_;
    static inline ExternalOperations externalOperations_;
    // Set when the content configuration could not be read while this object was built; Run then
    // stops before its first step, as a start-up without its campaigns cannot go on.
    std::string contentFailure_;

    std::shared_ptr<Services::ServicesController> servicesController;
    bool initializationComplete_ = false;
    bool isFirstTime_ = false;
    // This start-up's migration, made before the services; without one, step 0.2 finds nothing to
    // migrate and its share of the progress is dropped.
    std::shared_ptr<IMigrationSteps> migration_;
    bool skippedMigration_ = false;
};

}  // namespace Quintara::Initialization
