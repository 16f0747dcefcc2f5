/*
 * Uploads, downloads and syncs the player's cloud save, with a fallback to a legacy folder, and
 * reports the results to analytics. The coroutines work on a shared State instead of the client
 * object, so one that is still waiting can outlive the client; Dispose sets a flag there that ends
 * their waits. The services answer through promises whose callbacks fill a shared Outcome, which
 * WaitUntil polls until a result, an error, disposal or a time limit. Upload does nothing until a
 * sync has set isSynced, while ForceUpload skips that test.
 */
#include "accounts/cloudsave/CloudSaveClient.h"

#include <nlohmann/json.hpp>

#include "accounts/auth/MainThreadHop.h"
#include "accounts/login/ISocialLoginProvider.h"
#include "analytics/KVAnalytics.h"
#include "analytics/QuintaraDefaultAnalyticsSystems.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "framework/app/KVApp.h"
#include "framework/async/ConditionalAwaiter.h"
#include "framework/errors/ExceptionText.h"
#include "framework/errors/KVException.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/sql/IDatabase.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/services/GameServices.h"

namespace Quintara::Accounts {

namespace {

using KVKit::KVException;
using KVKit::KVStatusCode;
using KVKit::Task;
using Persistence::SaveFile;
using ServiceLocator::GameServices;
using SavePtr = std::shared_ptr<SaveFile>;

constexpr int kCloudSyncError = 1;
constexpr int kCloudSyncCancel = 2;

// Gives the code of a stored KVException, or nullopt for another type, so callers can compare the
// result with a code directly. The pointer must hold an exception, since std::rethrow_exception is
// undefined for a null one.
std::optional<KVStatusCode> StatusOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const KVException& e) {
        return e.ErrorCode();
    } catch (...) {
        return std::nullopt;
    }
}

std::shared_ptr<Login::ISocialLoginProvider> LoginProvider() {
    return GameServices::GetService<Login::ISocialLoginProvider>();
}

// Also false when no login provider is registered.
bool LoggedIn() {
    auto provider = LoginProvider();
    return provider && provider->IsLoggedIn();
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The computation starts its years in March, which puts the leap day last. January and
    // February therefore belong to the year before: for 1970-01-01, y becomes 1969.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: y = -1
    // gives -400 / 400 = -1 and leaves yoe at 399, within its range of 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March, with March as month 0. January is month 10, so 1970-01-01 gives (153 *
    // 10 + 2) / 5 = 306, plus 1 - 1.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // For that date, 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Only a Local time has its offset taken off; other kinds count as UTC. 1970-01-02 01:00 Local
// with OffsetMinutes 60 gives 86400 + 3600 - 3600 = 86400.
int64_t UnixSeconds(const KVKit::DateTime& t) {
    return DaysFromCivil(t.Year, static_cast<unsigned>(t.Month), static_cast<unsigned>(t.Day)) * 86400 + t.Hour * 3600 +
           t.Minute * 60 + t.Second - (t.Kind == KVKit::DateTimeKind::Local ? t.OffsetMinutes * 60 : 0);
}

}  // namespace

// Owned jointly by the client and its running coroutines, so it lives until the last of them has
// ended.
struct CloudSaveClient::State {
    Hooks hooks;
    // Goes from false to true once and is not taken back.
    bool disposed = false;
    // True from a finished sync until the next one starts or fails.
    bool isSynced = false;
    // While this is set, RunSync refuses to start a second sync.
    bool syncing = false;
    int uploadsRunning = 0;
    // Stays true unless the remote config holds an explicit boolean for it.
    bool cloudSaveUpload = true;
};

namespace {

using ClientState = std::shared_ptr<CloudSaveClient::State>;

// Polls every 100 ms until done holds or, with a limit, until limitMs of unscaled time have passed.
Task<void> WaitUntil(std::function<bool()> done, int limitMs) {
    const double start = Engine::Time::realtimeSinceStartup;
    std::function<bool()> check = [done, start, limitMs] {
        // A limit of 0 switches the time test off. The wait does not tell its caller which
        // condition ended it, so callers look at their Outcome afterwards.
        return done() || (limitMs > 0 && (Engine::Time::realtimeSinceStartup - start) * 1000.0 >= limitMs);
    };
    KVKit::AsyncTools::ConditionalAwaiter awaiter(check, CloudSaveClient::PollMilliseconds);
    co_await awaiter;
}

// Asks the hook anew on each call and gives null when it is not set, so callers test the result.
std::shared_ptr<ICloudSaveServices> Services(const ClientState& s) {
    return s->hooks.cloudSave ? s->hooks.cloudSave() : nullptr;
}

void SendUploadAnalytics(const ClientState& s, const SaveFile& save) {
    Analytics::KVAnalytics::Instance().SendEvent("cloud_save_upload", CloudSaveClient::DefaultCloudParameters(save),
                                                 Analytics::QuintaraDefaultAnalyticsSystems::DefaultSystems());
    const std::string id = save.Header ? save.Header->CloudSaveID : std::string();
    if (s->hooks.cloudSaveUploaded) s->hooks.cloudSaveUploaded(id);
    if (s->hooks.changeCloudSaveState) s->hooks.changeCloudSaveState(CloudSaveClient::CloudSaveStateActive);
}

void SendRestoreAnalytics(const CloudSaveSyncInfo& info) {
    // Ignore and a missing save send no event. For the other solutions cloud_save_chosen is true
    // only for Remote.
    if (info.ConflictSolution == CloudSaveConflictSolution::Ignore || !info.SaveFile) return;
    auto parameters = CloudSaveClient::DefaultCloudParameters(*info.SaveFile);
    parameters.emplace_back("cloud_save_chosen", info.ConflictSolution == CloudSaveConflictSolution::Remote);
    Analytics::KVAnalytics::Instance().SendEvent("cloud_restore", parameters);
}

// Starts the upload on the main thread and waits for it. A stored error is rethrown and a time-out
// throws, but disposal during the wait ends quietly unless an error was stored.
Task<void> InternalUpload(ClientState s) {
    struct Outcome {
        bool resolved = false;
        std::exception_ptr error;
    };
    // Shared and not a plain local, because the callbacks can still write to it after a time-out
    // has ended this coroutine.
    auto outcome = std::make_shared<Outcome>();
    ++s->uploadsRunning;
    RunOnMainThread([s, outcome] {
        // Tested inside the hop because the client may be disposed before the action gets its
        // frame.
        auto services = s->disposed ? nullptr : Services(s);
        if (!services) {
            outcome->error = std::make_exception_ptr(KVKit::TaskCanceledException("There are no cloud-save services."));
            return;
        }
        services->Upload(false)
            .Then([s, outcome](const SavePtr& save) {
                // A null save sends no report but still counts as a finished upload.
                if (!s->disposed && save) {
                    try {
                        SendUploadAnalytics(s, *save);
                    } catch (...) {
                        // The upload has happened; its report must not turn it into a failure.
                    }
                }
                outcome->resolved = true;
            })
            .Catch([outcome](std::exception_ptr error) { outcome->error = error; });
    });
    std::function<bool()> done = [s, outcome] { return s->disposed || outcome->resolved || outcome->error; };
    auto wait = WaitUntil(done, CloudSaveClient::UploadTimeLimitMilliseconds);
    co_await wait;
    --s->uploadsRunning;
    if (outcome->error) std::rethrow_exception(outcome->error);
    // With no error, no result and no disposal, only the time limit can have ended the wait.
    if (!outcome->resolved && !s->disposed)
        throw KVException(CloudSaveClient::UPLOAD_TIMEOUT, KVStatusCode::ERROR_OPERATION);
}

// Fetches the save in one folder. It returns null without asking the services when nobody is
// logged in, and otherwise returns a save or throws.
Task<SavePtr> DownloadFolder(ClientState s, std::string folder) {
    if (!LoggedIn()) co_return nullptr;
    auto services = Services(s);
    if (!services) throw KVKit::TaskCanceledException("There are no cloud-save services.");
    struct Outcome {
        SavePtr save;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    services->DownloadFromFolder(folder)
        .Then([outcome](const SavePtr& save) {
            // The wait reads a null save as "no answer yet", so an empty SaveFile takes the place
            // of a null result.
            if (!outcome->error) outcome->save = save ? save : std::make_shared<SaveFile>();
        })
        .Catch([outcome](std::exception_ptr error) {
            if (!outcome->save && !outcome->error) outcome->error = error;
        });
    std::function<bool()> done = [s, outcome] { return s->disposed || outcome->save || outcome->error; };
    auto wait = WaitUntil(done, CloudSaveClient::MilisecondsToDownloadTimeout);
    co_await wait;
    if (outcome->save) co_return outcome->save;
    // The first outcome wins: a late answer finds the time-out already stored.
    if (!outcome->error)
        outcome->error =
            std::make_exception_ptr(KVException(CloudSaveClient::DOWNLOAD_TIMEOUT, KVStatusCode::ERROR_OPERATION));
    // Disposal without an answer also ends here, with the time-out error, which is why RunSync
    // tests disposed before it looks at the error.
    std::rethrow_exception(outcome->error);
}

Task<bool> Logout() {
    auto provider = LoginProvider();
    if (!provider) co_return false;
    auto loggedOut = provider->Logout();
    co_return co_await loggedOut;
}

// Lets RunSync start again and keeps Upload closed until a later sync succeeds.
void EndSync(const ClientState& s) {
    s->isSynced = false;
    s->syncing = false;
}

// Runs the services' own sync after RunSync has probed the folders, and turns the conflict
// solution into a result.
Task<QuintaraCloudSyncResult> NormalSync(ClientState s) {
    if (!LoggedIn()) {
        Engine::Debug::LogError(CloudSaveClient::NOT_LOGGED_IN);
        co_return QuintaraCloudSyncResult::Fail;
    }
    auto services = Services(s);
    if (!services) {
        EndSync(s);
        co_return QuintaraCloudSyncResult::Fail;
    }
    struct Outcome {
        std::shared_ptr<CloudSaveSyncInfo> info;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    services->Sync(false)
        .Then([s, outcome](const std::shared_ptr<CloudSaveSyncInfo>& info) {
            // An empty info takes the place of a null answer, as the wait would otherwise not end.
            outcome->info = info ? info : std::make_shared<CloudSaveSyncInfo>();
            if (s->disposed) return;
            // The flags change in the callback, so they are right as soon as the answer comes and
            // not only at the next poll.
            s->syncing = false;
            s->isSynced = true;
            try {
                SendRestoreAnalytics(*outcome->info);
            } catch (...) {}
        })
        .Catch([outcome](std::exception_ptr error) { outcome->error = error; });
    // No time limit here: the services limit the download and the upload, and the conflict waits
    // for the player.
    std::function<bool()> done = [s, outcome] { return s->disposed || outcome->info || outcome->error; };
    auto wait = WaitUntil(done, 0);
    co_await wait;
    // Tested before disposed, so an answer that did arrive is still returned.
    if (outcome->info) {
        switch (outcome->info->ConflictSolution) {
            case CloudSaveConflictSolution::Local:
                co_return QuintaraCloudSyncResult::Local;
            case CloudSaveConflictSolution::Remote:
                co_return QuintaraCloudSyncResult::Remote;
            case CloudSaveConflictSolution::Ignore:
                co_return QuintaraCloudSyncResult::Ignore;
            default:
                co_return QuintaraCloudSyncResult::Fail;
        }
    }
    if (s->disposed) co_return QuintaraCloudSyncResult::Fail;
    EndSync(s);
    // An answer and disposal are both ruled out here, so the wait ended on an error and StatusOf
    // gets a pointer that is not null.
    if (StatusOf(outcome->error) == KVStatusCode::OPERATION_CANCELLED) {
        auto loggedOut = Logout();
        co_await loggedOut;
        co_return QuintaraCloudSyncResult::Cancel;
    }
    Engine::Debug::LogWarning("[CloudSaveClient] The sync failed: " + KVKit::ExceptionText::Message(outcome->error));
    co_return QuintaraCloudSyncResult::Fail;
}

// Probes the current folder and lets the error decide. With no error, or with FILE_NOT_FOUND from
// both folders, NormalSync runs. If only the current folder reports FILE_NOT_FOUND, the restart
// hook is called and the result is Migration. Other errors end the sync.
Task<QuintaraCloudSyncResult> RunSync(ClientState s) {
    if (!LoggedIn()) {
        Engine::Debug::LogError(CloudSaveClient::NOT_LOGGED_IN);
        co_return QuintaraCloudSyncResult::Fail;
    }
    if (s->syncing) {
        Engine::Debug::LogError(CloudSaveClient::ALREADY_SYNCING);
        co_return QuintaraCloudSyncResult::Fail;
    }
    s->isSynced = false;
    s->syncing = true;
    // Kept for use after the try block, because C++ allows no co_await inside a catch handler.
    std::exception_ptr error;
    try {
        auto services = Services(s);
        auto download =
            DownloadFolder(s, services ? services->SaveFileCloudDirectoryPath() : std::string("cloud-save-brask/"));
        // The save is dropped: only whether the download succeeds matters here.
        co_await download;
    } catch (...) {
        error = std::current_exception();
    }
    // The client may have been disposed during the wait, and then no hook should be called.
    if (s->disposed) co_return QuintaraCloudSyncResult::Fail;
    if (!error) {
        auto normal = NormalSync(s);
        co_return co_await normal;
    }
    const auto status = StatusOf(error);
    if (status == KVStatusCode::FILE_NOT_FOUND) {
        // No current cloud save: the next start-up migration looks at the old cloud copy again.
        if (s->hooks.setCloudMigrationCompleted) s->hooks.setCloudMigrationCompleted(false);
        std::exception_ptr legacyError;
        try {
            auto legacy = DownloadFolder(s, CloudSaveClient::legacyCloudSaveDirectory);
            co_await legacy;
        } catch (...) {
            legacyError = std::current_exception();
        }
        if (s->disposed) co_return QuintaraCloudSyncResult::Fail;
        if (!legacyError) {
            EndSync(s);
            if (s->hooks.restartForMigration) s->hooks.restartForMigration();
            co_return QuintaraCloudSyncResult::Migration;
        }
        // Neither folder has a save, so there is nothing to migrate.
        if (StatusOf(legacyError) == KVStatusCode::FILE_NOT_FOUND) {
            auto normal = NormalSync(s);
            co_return co_await normal;
        }
        // From here the legacy folder's error counts, so the cancel test and the log speak of it
        // and not of the first FILE_NOT_FOUND.
        error = legacyError;
    }
    EndSync(s);
    // A cancelled transfer is a cancel, not a failure.
    if (StatusOf(error) == KVStatusCode::OPERATION_CANCELLED) co_return QuintaraCloudSyncResult::Cancel;
    Engine::Debug::LogWarning("[CloudSaveClient] The sync's download failed: " + KVKit::ExceptionText::Message(error));
    co_return QuintaraCloudSyncResult::Fail;
}

// Opens the failed-action notice and waits until it has closed (at once without a notice).
Task<void> ShowFailure(ClientState s, int type) {
    // Shared with the notice's callback, which may be called after disposal has already ended this
    // wait.
    auto closed = std::make_shared<bool>(false);
    if (s->hooks.openFailedPopup && !s->disposed) {
        try {
            s->hooks.openFailedPopup(type, [closed] { *closed = true; });
        } catch (...) {
            *closed = true;
        }
    } else {
        *closed = true;
    }
    std::function<bool()> done = [s, closed] { return *closed || s->disposed; };
    auto wait = WaitUntil(done, 0);
    co_await wait;
}

// Puts the loading indicator, the failure notice and the logout around RunSync. Cancel and Fail
// give false; Local, Remote, Ignore and Migration all give true.
Task<bool> RunSyncAndDisplayErrors(ClientState s) {
    if (auto loading = GameServices::GetService<SceneManagement::ILoadingIndicator>()) {
        auto shown = loading->InSceneActionLoading();
        co_await shown;
    }
    bool synced = false;
    bool failed = false;
    try {
        auto sync = RunSync(s);
        const auto result = co_await sync;
        if (result == QuintaraCloudSyncResult::Cancel) {
            Engine::Debug::LogError("CloudSave failed for some reason.");
            auto shown = ShowFailure(s, kCloudSyncCancel);
            auto loggedOut = Logout();
            co_await loggedOut;
            co_await shown;
        } else if (result == QuintaraCloudSyncResult::Fail) {
            auto shown = ShowFailure(s, kCloudSyncError);
            auto loggedOut = Logout();
            co_await loggedOut;
            co_await shown;
        } else {
            synced = true;
        }
    } catch (...) {
        Engine::Debug::LogError("[CloudSaveClient] The sync failed: " +
                                KVKit::ExceptionText::Message(std::current_exception()));
        failed = true;
    }
    // Handles an exception after its catch block, where awaiting is possible again. An exception
    // from the logout in the branches above arrives here too.
    if (failed && !s->disposed) {
        auto shown = ShowFailure(s, kCloudSyncError);
        co_await shown;
        auto loggedOut = Logout();
        co_await loggedOut;
    }
    if (!s->disposed) {
        // Looked up again instead of being held across the waits.
        if (auto loading = GameServices::GetService<SceneManagement::ILoadingIndicator>()) loading->Hide();
        if (s->hooks.refreshAnalyticsUserId) s->hooks.refreshAnalyticsUserId();
    }
    co_return synced;
}

}  // namespace

CloudSaveClient::CloudSaveClient(Hooks hooks) : state_(std::make_shared<State>()) {
    state_->hooks = std::move(hooks);
    if (auto* config = KVKit::KVApp::RemoteConfig()) {
        // The last argument turns parse exceptions off. Malformed text gives a discarded value,
        // which is not an object, so cloudSaveUpload keeps its default.
        const auto doc = nlohmann::json::parse(config->GetValue("FeatureToggleRemoteConfig"), nullptr, false);
        if (doc.is_object() && doc.contains("CloudSaveUpload") && doc["CloudSaveUpload"].is_boolean())
            state_->cloudSaveUpload = doc["CloudSaveUpload"].get<bool>();
    }
    if (state_->hooks.listenToCredits) {
        // A weak reference, so the subscription does not keep the State alive by itself.
        std::weak_ptr<State> weak = state_;
        credits_ = state_->hooks.listenToCredits([this, weak](const std::string& name) {
            if (weak.lock()) OnCreditsChanged(name);
        });
    }
    if (state_->hooks.sendCloudSaveState) state_->hooks.sendCloudSaveState();
}

CloudSaveClient::~CloudSaveClient() { Dispose(); }

// The destructor calls this as well, so it can run a second time after an explicit call. Waiting
// coroutines see the flag at their next poll.
void CloudSaveClient::Dispose() {
    state_->disposed = true;
    credits_.Unsubscribe();
}

bool CloudSaveClient::IsSynced() const { return state_->isSynced; }

bool CloudSaveClient::CloudSaveUploadAllowed() const { return state_->cloudSaveUpload; }

// Which credit changed makes no difference. Nobody awaits this upload, so the continuation logs a
// failure that would otherwise go unnoticed.
void CloudSaveClient::OnCreditsChanged(const std::string&) {
    if (!state_->isSynced || state_->disposed) return;
    auto upload = Upload();
    upload.ContinueWith([](const Task<void>& ended) {
        if (ended.IsFaulted())
            Engine::Debug::LogWarning("[CloudSaveClient] An upload after a credit change failed: " +
                                      KVKit::ExceptionText::Message(ended.Exception()));
    });
}

// A missing condition gives a finished task and no error, so a caller cannot tell a skipped upload
// from a completed one.
Task<void> CloudSaveClient::Upload() {
    if (state_->disposed || !LoggedIn() || !state_->isSynced || !state_->cloudSaveUpload)
        return Task<void>::FromResult();
    return InternalUpload(state_);
}

// Leaves out Upload's tests for login, a finished sync and the remote config switch.
Task<void> CloudSaveClient::ForceUpload() { return InternalUpload(state_); }

Task<SavePtr> CloudSaveClient::DownloadFromBraskCloud() {
    auto services = Services(state_);
    // Without services the fallback path only fills the argument: DownloadFolder then returns null
    // for a logged-out player and throws for a logged-in one.
    return DownloadFolder(state_, services ? services->SaveFileCloudDirectoryPath() : std::string("cloud-save-brask/"));
}

Task<SavePtr> CloudSaveClient::DownloadFromLegacyCloud() { return DownloadFolder(state_, legacyCloudSaveDirectory); }

Task<QuintaraCloudSyncResult> CloudSaveClient::Sync() { return RunSync(state_); }

Task<bool> CloudSaveClient::SyncAndDisplayErrors() { return RunSyncAndDisplayErrors(state_); }

void CloudSaveClient::LogCloudSaveDisconnectAnalytics() {
    auto archive = state_->hooks.saveArchive ? state_->hooks.saveArchive() : nullptr;
    if (archive) {
        try {
            // This save only supplies the event's parameters. If creating it fails, the event is
            // lost, but both hooks below still run.
            const SaveFile save = archive->CreateSave();
            Analytics::KVAnalytics::Instance().SendEvent("cloud_save_disconnect", DefaultCloudParameters(save),
                                                         Analytics::QuintaraDefaultAnalyticsSystems::DefaultSystems());
        } catch (...) {
            Engine::Debug::LogWarning("[CloudSaveClient] No archive for the disconnect event: " +
                                      KVKit::ExceptionText::Message(std::current_exception()));
        }
    }
    if (state_->hooks.cloudSaveDisconnected) state_->hooks.cloudSaveDisconnected("");
    if (state_->hooks.changeCloudSaveState) state_->hooks.changeCloudSaveState(CloudSaveStateDisconnected);
}

// The two counts come from the local database and not from the save, and stay 0 without a
// database. A save without a header gives an empty id and time 0.
std::vector<KVKit::AnalyticsParameter> CloudSaveClient::DefaultCloudParameters(const SaveFile& save) {
    int levels = 0;
    int crowns = 0;
    if (auto database = GameServices::GetService<Persistence::IDatabase>()) {
        levels = Persistence::LevelProgressDao::GetCompletedCount(*database);
        crowns = Persistence::PackProgressDao::GetCompletedCount(*database);
    }
    const std::string id = save.Header ? save.Header->CloudSaveID : std::string();
    const int64_t time = save.Header ? UnixSeconds(save.Header->UtcTimestamp) : 0;
    return {{"cloud_save_id", id}, {"timeStamp", time}, {"completedLevels", levels}, {"crowns", crowns}};
}

}  // namespace Quintara::Accounts
