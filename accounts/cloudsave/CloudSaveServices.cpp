/*
 * Keeps one user's save in cloud storage: uploads it on request or by timer, downloads it, and
 * syncs by comparing the local and the remote save. Every operation answers through a promise and
 * needs the services enabled and a user id set. One upload runs at a time; uploading_ marks it,
 * later requests wait in queued_, and the auto-save timer rests meanwhile. A sync downloads first,
 * lets the save manager judge the conflict, and then uploads, restores or leaves things alone. The
 * object must be owned by a shared_ptr, since running work holds on to it.
 */
#include "accounts/cloudsave/CloudSaveServices.h"

#include <filesystem>

#include "accounts/auth/MainThreadHop.h"
#include "accounts/cloudsave/CloudSaveAnalytics.h"
#include "framework/async/Task.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ExceptionText.h"
#include "framework/errors/FormatException.h"
#include "framework/errors/KVException.h"
#include "framework/log/LogManagement.h"
#include "framework/time/KVTimer.h"
#include "persistence/savearchive/EndOfStreamException.h"

namespace Quintara::Accounts {

namespace {

using KVKit::KVException;
using KVKit::KVStatusCode;
using Persistence::SaveFile;

void Log(const std::string& text) { KVKit::LogManagement::Log(CloudSaveServices::Source, text); }
void LogError(const std::string& text) { KVKit::LogManagement::LogError(CloudSaveServices::Source, text); }

std::exception_ptr OperationError(const std::string& text) {
    return std::make_exception_ptr(KVException(text, KVStatusCode::ERROR_OPERATION));
}

// Reads the status by rethrowing, so the pointer must hold an exception. Exceptions that are not a
// KVException give nullopt, which equals none of the codes it is compared with.
std::optional<KVStatusCode> StatusOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const KVException& e) {
        return e.ErrorCode();
    } catch (...) {
        return std::nullopt;
    }
}

// The archive's paths that are missing from the remote save; the files are compared by where they
// land in the data folder.
std::vector<std::string> MissingFiles(const std::vector<std::string>& wanted, const SaveFile& remote) {
    std::vector<std::string> missing;
    for (const auto& path : wanted) {
        // Both sides are made absolute against the working directory and normalised as text, so
        // "data/./a.sav" and "data/a.sav" match. The disk is not consulted for links.
        const auto target = std::filesystem::absolute(path).lexically_normal();
        bool found = false;
        for (const auto& entry : remote.FilesInSave)
            if (std::filesystem::absolute(entry.first).lexically_normal() == target) found = true;
        // Just the file name is returned, which keeps folder paths out of the messages built from
        // it.
        if (!found) missing.push_back(target.filename().string());
    }
    return missing;
}

}  // namespace

CloudSaveServices::CloudSaveServices(std::shared_ptr<Persistence::IGameSaveManager> gameSaveManager,
                                     std::shared_ptr<ICloudStorage> storage,
                                     std::shared_ptr<Persistence::ISaveArchive> archive,
                                     std::shared_ptr<Persistence::ISaveFileEncoder> encoder)
    : saveManager(std::move(gameSaveManager)),
      cloudStorage(std::move(storage)),
      saveArchive(std::move(archive)),
      fileEncoder(std::move(encoder)) {
    // The checks read the members because the parameters have already been moved from.
    if (!saveManager) throw KVKit::ArgumentNullException("saveManager");
    if (!cloudStorage) throw KVKit::ArgumentNullException("cloudStorage");
    if (!saveArchive) throw KVKit::ArgumentNullException("saveArchive");
    if (!fileEncoder) throw KVKit::ArgumentNullException("fileEncoder");
}

// ---- enabling, user id, auto-save ----

void CloudSaveServices::EnableServices() {
    // Repeated calls stop here, so the status event is sent on a real change only.
    if (enabled_) return;
    KVCloudSaveEnableStatus(true).Submit();
    enabled_ = true;
    Log("Services have been enabled");
    // Has to follow the flag, since StartAutoSave does nothing while the services are disabled.
    StartAutoSave();
}

void CloudSaveServices::DisableServices() {
    if (!enabled_) return;
    KVCloudSaveEnableStatus(false).Submit();
    // Has to come before the flag is cleared: StopAutoSave returns early when disabled, and the
    // timer would go on running. An upload already under way is not interrupted; requests queued
    // behind it are cancelled when it ends.
    StopAutoSave();
    enabled_ = false;
    Log("Services have been disabled");
}

void CloudSaveServices::SetUserId(const std::string& userId) {
    userId_ = userId;
    // Going from one user id to another leaves a running timer as it is, because the id is read
    // when an upload starts and not when the timer does.
    if (userId_.empty())
        StopAutoSave();
    else
        StartAutoSave();
}

void CloudSaveServices::StartAutoSave() {
    // Can be called at any moment, as it starts the timer only when every condition holds. The
    // upload flag keeps the timer off during an upload; UploadEnded clears the flag and calls this
    // again.
    if (userId_.empty() || !enabled_ || !autoSaveTimer || autoSaveTimer->IsActive() || uploading_) return;
    autoSaveTimer->Start();
    Log("Auto save started");
}

void CloudSaveServices::StopAutoSave() {
    if (!enabled_ || !autoSaveTimer || !autoSaveTimer->IsActive()) return;
    autoSaveTimer->Stop();
    Log("Auto save stopped");
}

void CloudSaveServices::EnableAutoSave(int autoSaveIntervalInSeconds) {
    if (enabled_ && autoSaveTimer) {
        LogError("Auto-save was already enabled and it was requested to re-enable with " +
                 std::to_string(autoSaveIntervalInSeconds) + " seconds");
        DisableAutoSave();
    }
    Log("Enabling auto save");
    EnableServices();
    // The services own the timer and the timer owns its callback, so a strong pointer here would
    // form a cycle and neither would be freed.
    std::weak_ptr<CloudSaveServices> self = weak_from_this();
    autoSaveTimer = KVKit::KVTimer::RunWithDelay(
        static_cast<float>(autoSaveIntervalInSeconds),
        [self] {
            // The rejection is dropped because UploadFailed has already logged and reported a
            // failed upload.
            if (auto services = self.lock()) services->Upload(true).Catch([](const std::exception&) {});
        },
        1);
    // Stopped at once so that StartAutoSave decides whether it runs: without a user id, or during
    // an upload, it stays stopped until SetUserId or UploadEnded tries again.
    autoSaveTimer->Stop();
    Log("Auto save has been enabled");
    StartAutoSave();
}

void CloudSaveServices::DisableAutoSave() {
    Log("Disabling auto save");
    // Needs the timer that the next line drops.
    StopAutoSave();
    autoSaveTimer = nullptr;
    Log("Auto save has been disabled");
}

// ---- upload ----

KVKit::Promise<std::shared_ptr<SaveFile>> CloudSaveServices::Cancelled() {
    // Work asked of disabled services ends as a cancellation, with no error logged and no failure
    // event, unlike a failed upload.
    return SavePromise::Rejected(KVKit::TaskCanceledException(DISABLED_MESSAGE));
}

KVKit::Promise<std::shared_ptr<SaveFile>> CloudSaveServices::Upload(bool autoTrigger) {
    if (!enabled_) return Cancelled();
    SavePromise promise;
    if (userId_.empty()) {
        // No upload has begun here, so the failure is reported without UploadEnded, which would
        // clear the flag of one that is running.
        UploadFailed({Waiting{autoTrigger, promise}}, NO_USER_UPLOAD);
        return promise;
    }
    if (uploading_) {
        // While A uploads, B and C wait here; when A ends they are sent together, so three
        // requests make two uploads.
        queued_.push_back({autoTrigger, promise});
        return promise;
    }
    RunUpload({Waiting{autoTrigger, promise}});
    return promise;
}

void CloudSaveServices::RunUpload(std::vector<Waiting> waiting) {
    // Set first so that later requests queue. Each way out of this method must lead to UploadEnded
    // once, or the flag stays set and later uploads wait without end.
    uploading_ = true;
    StopAutoSave();
    std::shared_ptr<SaveFile> save;
    std::vector<uint8_t> bytes;
    KVCloudStorageMetadataChange metadata;
    try {
        save = std::make_shared<SaveFile>(saveArchive->CreateSave());
        // The encoder works on this copy, and the metadata is read from the copy after encoding.
        // The callers are given the save itself.
        SaveFile encoded = *save;
        bytes = fileEncoder->Encode(encoded);
        const auto& header = *encoded.Header;
        metadata.CustomMetadata = std::map<std::string, std::string>{{GAME_METADATA_NAME, header.GameInformationText},
                                                                     {HEADER_METADATA_NAME, header.ToJson()}};
    } catch (...) {
        // Nothing has been sent yet. The whole batch fails, and UploadEnded still runs so that
        // requests queued meanwhile get their turn.
        UploadFailed(waiting, KVKit::ExceptionText::Message(std::current_exception()));
        UploadEnded();
        return;
    }
    // The path is fixed here, so a change of user during the upload does not redirect it.
    const std::string objectPath = directory_ + userId_;
    auto self = shared_from_this();
    // The time limit and the storage's answer race to call finish. The gate lets the first one
    // through, so the promises settle once and UploadEnded runs once; an answer that comes after
    // the limit is dropped.
    auto gate = std::make_shared<OnceGate>();
    auto finish = [self, gate, waiting, save](std::exception_ptr error) {
        if (!gate->Deliver()) return;
        // A null error means success.
        if (error) {
            self->UploadFailed(waiting, KVKit::ExceptionText::Message(error));
        } else {
            for (const auto& w : waiting) {
                KVCloudSaveUploadSuccessAnalytics(save->Header ? save->Header->CloudSaveID : std::string(),
                                                  w.autoTrigger)
                    .Submit();
                // The captured list is const inside this lambda, so the promise is copied before
                // it is resolved. The copy settles the same promise the caller holds.
                auto promise = w.promise;
                promise.Resolve(save);
            }
        }
        // Comes after the answers. A handler that asks for another upload still finds the flag set
        // and is queued, and this call then sends it.
        self->UploadEnded();
    };
    // Started before the hop to the main thread, so any wait for that thread counts towards the
    // limit.
    StartTimeLimit(uploadTimeLimit_, [finish] { finish(OperationError(UPLOAD_TIMED_OUT)); });
    RunOnMainThread([self, objectPath, bytes = std::move(bytes), metadata, finish] {
        try {
            self->cloudStorage->UploadFile(objectPath, bytes, metadata)
                .Then([finish] { RunOnMainThread([finish] { finish(nullptr); }); })
                .Catch([finish](std::exception_ptr error) { finish(error); });
        } catch (...) {
            // The storage may throw instead of rejecting. Without this the callers would hear
            // nothing until the time limit.
            finish(std::current_exception());
        }
    });
}

void CloudSaveServices::UploadFailed(const std::vector<Waiting>& waiting, const std::string& text) {
    // The text is logged once for the batch, but each request gets its own event with its own
    // trigger flag. All are rejected with ERROR_OPERATION, whatever status the original error had.
    LogError(text);
    for (const auto& w : waiting) {
        KVCloudSaveUploadFailedAnalytics(text, w.autoTrigger).Submit();
        auto promise = w.promise;
        promise.Reject(KVException(text, KVStatusCode::ERROR_OPERATION));
    }
}

void CloudSaveServices::UploadEnded() {
    // Cleared first, because StartAutoSave below refuses to act while it is set.
    uploading_ = false;
    if (!queued_.empty()) {
        // Every request that waited is answered by one upload of the save as it is now.
        auto waiting = std::move(queued_);
        // The queue is empty before any request is answered, so one made from a handler cannot
        // join the batch being settled.
        queued_.clear();
        // The services may have been disabled, or the user id cleared, while these requests
        // waited, so both are checked again.
        if (!enabled_) {
            for (auto& w : waiting) w.promise.Reject(KVKit::TaskCanceledException(DISABLED_MESSAGE));
        } else if (userId_.empty()) {
            UploadFailed(waiting, NO_USER_UPLOAD);
        } else {
            RunUpload(std::move(waiting));
            // The timer is left alone here, since the upload just started brings it back through
            // its own UploadEnded.
            return;
        }
    }
    StartAutoSave();
}

// ---- download ----

KVKit::Promise<std::shared_ptr<SaveFile>> CloudSaveServices::DownloadFromFolder(const std::string& folderPath) {
    // The id is appended without a separator, so the folder must bring its own: "saves/" and "u1"
    // give "saves/u1".
    const std::string objectPath = folderPath + userId_;
    if (!enabled_) return Cancelled();
    SavePromise promise;
    if (userId_.empty()) {
        LogError(NO_USER_DOWNLOAD);
        promise.Reject(KVException(NO_USER_DOWNLOAD, KVStatusCode::ERROR_OPERATION));
        return promise;
    }
    // The log shows a placeholder where the path has the user id.
    Log("Will start downloading save file: " + folderPath + "<user id>");
    // The callbacks capture the encoder alone, so a download by itself does not keep the services
    // alive.
    auto encoder = fileEncoder;
    auto gate = std::make_shared<OnceGate>();
    StartTimeLimit(downloadTimeLimit_, [promise, gate]() mutable {
        if (gate->Deliver()) promise.Reject(KVException(DOWNLOAD_TIMED_OUT, KVStatusCode::ERROR_OPERATION));
    });
    try {
        cloudStorage->DownloadFile(objectPath, MAX_DOWNLOAD_BYTES)
            .Then([promise, gate, encoder](const std::vector<uint8_t>& bytes) mutable {
                // The gate is closed before decoding, so a limit that expires during the decoding
                // can no longer reject the promise.
                if (!gate->Deliver()) return;
                try {
                    promise.Resolve(std::make_shared<SaveFile>(encoder->Decode(bytes)));
                } catch (const KVKit::FormatException& e) {
                    // Malformed data and data that ends too early get the same message for the
                    // caller; the details go to the log only. Other exceptions keep their own
                    // message.
                    LogError(std::string(INVALID_FORMAT) + ": " + e.what());
                    promise.Reject(KVException(INVALID_FORMAT, KVStatusCode::ERROR_OPERATION));
                } catch (const Persistence::EndOfStreamException& e) {
                    LogError(std::string(INVALID_FORMAT) + ": " + e.what());
                    promise.Reject(KVException(INVALID_FORMAT, KVStatusCode::ERROR_OPERATION));
                } catch (...) {
                    promise.Reject(KVException(KVKit::ExceptionText::Message(std::current_exception()),
                                               KVStatusCode::ERROR_OPERATION));
                }
            })
            .Catch([promise, gate](std::exception_ptr error) mutable {
                // Passed on unchanged, because Sync reads the status from it: wrapped in another
                // code, FILE_NOT_FOUND would no longer be seen as a first sync.
                if (gate->Deliver()) promise.Reject(error);
            });
    } catch (...) {
        if (gate->Deliver()) promise.Reject(std::current_exception());
    }
    return promise;
}

// ---- sync ----

KVKit::Promise<std::shared_ptr<CloudSaveSyncInfo>> CloudSaveServices::Sync(bool autoTrigger) {
    if (!enabled_) return SyncPromise::Rejected(KVKit::TaskCanceledException(DISABLED_MESSAGE));
    SyncPromise promise;
    auto self = shared_from_this();
    DownloadFromFolder(directory_)
        .Then([self, promise, autoTrigger](const std::shared_ptr<SaveFile>& remote) {
            // The archive and the conflict are handled on the main thread, whichever thread the
            // download answered on.
            RunOnMainThread(
                [self, promise, autoTrigger, remote] { self->ResolveConflict(promise, autoTrigger, remote); });
        })
        .Catch([self, promise, autoTrigger](std::exception_ptr error) {
            RunOnMainThread([self, promise, autoTrigger, error]() mutable {
                const auto status = StatusOf(error);
                // A user without a remote save is a normal case: the sync succeeds with Local and
                // a fresh local save. Nothing is uploaded here, unlike a conflict decided as
                // Local, so sending the save is left to the caller.
                if (status == KVStatusCode::FILE_NOT_FOUND) {
                    Log("There is no previously save on the remote.");
                    auto info = std::make_shared<CloudSaveSyncInfo>();
                    info->ConflictSolution = CloudSaveConflictSolution::Local;
                    try {
                        info->SaveFile = std::make_shared<SaveFile>(self->saveArchive->CreateSave());
                    } catch (...) {
                        // An exception here must become a rejection, or the sync would stay
                        // unanswered.
                        promise.Reject(std::current_exception());
                        return;
                    }
                    promise.Resolve(info);
                    Log("Keeping Local Save.");
                    KVCloudSaveRestoreSuccessAnalytics(self->saveArchive->GetCurrentSaveId(), autoTrigger,
                                                       CloudSaveConflictSolution::Local, false)
                        .Submit();
                    return;
                }
                const std::string message = KVKit::ExceptionText::Message(error);
                LogError(message);
                promise.Reject(error);
                // A cancel is a cancel, not a failure.
                if (status == KVStatusCode::OPERATION_CANCELLED)
                    KVCloudSaveRestoreSuccessAnalytics({}, autoTrigger, CloudSaveConflictSolution::Cancel, false)
                        .Submit();
                else
                    KVCloudSaveRestoreFailedAnalytics(message, autoTrigger).Submit();
            });
        });
    return promise;
}

void CloudSaveServices::ResolveConflict(SyncPromise promise, bool autoTrigger, std::shared_ptr<SaveFile> remote) {
    std::shared_ptr<SaveFile> local;
    try {
        // Taken before the checks, as this is the save the manager compares with the remote one
        // and the one returned for Ignore.
        local = std::make_shared<SaveFile>(saveArchive->CreateSave());
    } catch (...) {
        const std::string message = KVKit::ExceptionText::Message(std::current_exception());
        LogError(message);
        promise.Reject(std::current_exception());
        KVCloudSaveRestoreFailedAnalytics(message, autoTrigger).Submit();
        return;
    }
    // A remote save without a header is passed as null, and the archive decides what that means.
    if (!saveArchive->CheckCompatibility(remote->Header ? &*remote->Header : nullptr)) {
        promise.Reject(KVException(NOT_COMPATIBLE, KVStatusCode::ERROR_OPERATION));
        return;
    }
    // An archive that lacks the game's own files would restore a save without them.
    if (auto wanted = saveManager->GetFilesPathsToSave()) {
        // Without a list from the manager the check is skipped. If it wants a.sav and b.sav and
        // the remote holds a.sav, missing is {b.sav} and the sync fails before the conflict is
        // judged.
        const auto missing = MissingFiles(*wanted, *remote);
        if (!missing.empty()) {
            const std::string message = "Remote save lacks " + missing.front();
            LogError(message);
            promise.Reject(KVException(message, KVStatusCode::ERROR_OPERATION));
            KVCloudSaveRestoreFailedAnalytics(message, autoTrigger).Submit();
            return;
        }
    }
    auto self = shared_from_this();
    KVKit::Promise<std::shared_ptr<CloudSaveConflictResult>> answer;
    try {
        answer = saveManager->ResolveSaveConflict(*local, *remote);
    } catch (...) {
        // A throw becomes a rejected promise, so the one Catch below serves both ways of failing.
        answer = KVKit::Promise<std::shared_ptr<CloudSaveConflictResult>>::Rejected(std::current_exception());
    }
    answer
        .Then([self, promise, autoTrigger, local,
               remote](const std::shared_ptr<CloudSaveConflictResult>& result) mutable {
            // A null result counts as Cancel, and as not chosen by the user.
            const auto solution = result ? result->Solution : CloudSaveConflictSolution::Cancel;
            const bool byUser = result && result->SolutionByUser;
            switch (solution) {
                case CloudSaveConflictSolution::Cancel:
                    // The promise is rejected, but with OPERATION_CANCELLED, so a caller can tell
                    // a cancel from an error. Analytics gets the restore event with the Cancel
                    // solution, not the failure event.
                    promise.Reject(KVException(CANCEL_CONFLICT_RESOLUTION_MESSAGE, KVStatusCode::OPERATION_CANCELLED));
                    KVCloudSaveRestoreSuccessAnalytics({}, autoTrigger, solution, byUser).Submit();
                    return;
                case CloudSaveConflictSolution::Local:
                    // Goes through the ordinary upload, so it queues behind one already running.
                    // That upload creates its own save, which is why the sync returns the uploaded
                    // save and not the local one compared earlier.
                    self->Upload(autoTrigger)
                        .Then([self, promise, autoTrigger, byUser](const std::shared_ptr<SaveFile>& uploaded) {
                            RunOnMainThread([self, promise, autoTrigger, byUser, uploaded]() mutable {
                                auto info = std::make_shared<CloudSaveSyncInfo>();
                                info->ConflictSolution = CloudSaveConflictSolution::Local;
                                info->SaveFile = uploaded;
                                promise.Resolve(info);
                                KVCloudSaveRestoreSuccessAnalytics(self->saveArchive->GetCurrentSaveId(), autoTrigger,
                                                                   CloudSaveConflictSolution::Local, byUser)
                                    .Submit();
                            });
                        })
                        .Catch([promise, autoTrigger](std::exception_ptr error) mutable {
                            // Keeping the local save counts as done only once it is stored, so a
                            // failed upload fails the sync.
                            promise.Reject(error);
                            KVCloudSaveRestoreFailedAnalytics(KVKit::ExceptionText::Message(error), autoTrigger)
                                .Submit();
                        });
                    return;
                case CloudSaveConflictSolution::Remote: {
                    auto info = std::make_shared<CloudSaveSyncInfo>();
                    info->ConflictSolution = CloudSaveConflictSolution::Remote;
                    info->SaveFile = remote;
                    promise.Resolve(info);
                    KVCloudSaveRestoreSuccessAnalytics(remote->Header ? remote->Header->CloudSaveID : std::string(),
                                                       autoTrigger, solution, byUser)
                        .Submit();
                    // The restore shuts the app down: it runs once the sync's answer has been heard.
                    RunOnMainThread([self, remote, autoTrigger] { self->Restore(remote, autoTrigger); });
                    return;
                }
                // Neither side changes: nothing is uploaded or restored, and the caller gets the
                // local save taken at the start.
                case CloudSaveConflictSolution::Ignore: {
                    auto info = std::make_shared<CloudSaveSyncInfo>();
                    info->ConflictSolution = CloudSaveConflictSolution::Ignore;
                    info->SaveFile = local;
                    promise.Resolve(info);
                    KVCloudSaveRestoreSuccessAnalytics({}, autoTrigger, solution, byUser).Submit();
                    return;
                }
            }
            // Each case above returns, so this is reached only by a value outside the four.
            promise.Reject(KVKit::InvalidOperationException("Unknown conflict solution"));
        })
        .Catch([promise, autoTrigger](std::exception_ptr error) mutable {
            const std::string message = KVKit::ExceptionText::Message(error);
            LogError(message);
            KVCloudSaveRestoreFailedAnalytics(message, autoTrigger).Submit();
            promise.Reject(error);
        });
}

void CloudSaveServices::Restore(std::shared_ptr<SaveFile> remote, bool autoTrigger) {
    // The sync has already resolved as Remote by now, so a failure cannot reach its caller; it is
    // logged and sent to analytics, after the success event of the same sync.
    try {
        saveArchive->RestoreSave(*remote);
        Log("Save restored successfully");
    } catch (...) {
        const std::string message = KVKit::ExceptionText::Message(std::current_exception());
        LogError("The remote save could not be restored: " + message);
        KVCloudSaveRestoreFailedAnalytics(message, autoTrigger).Submit();
    }
}

}  // namespace Quintara::Accounts
