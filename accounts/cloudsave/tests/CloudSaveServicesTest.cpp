/*
 * Runs the real cloud save services against a storage kept in memory, an archive over temporary
 * folders and a scripted game that answers conflicts. The tests cover uploads and their queue,
 * time limits, the refusal of bad remote archives, each conflict answer and auto-save. Storage
 * promises can be held and released by hand, which lets a test act while a transfer is in flight.
 * Most tests call Enabled first, since the services refuse transfers until they are enabled and an
 * upload needs a user id, and then read the analytics events as plain text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/cloudsave/CloudSaveServices.h"
#include "accounts/testsupport/AccountsFixture.h"
#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "engine/testsupport/TempDir.h"
#include "framework/async/Task.h"
#include "framework/errors/KVException.h"
#include "persistence/savearchive/SaveFileBuilder.h"
#include "persistence/savearchive/SaveFileEncoder.h"

namespace Quintara::Accounts {
namespace {

using KVKit::KVException;
using KVKit::KVStatusCode;
using Persistence::CloudSaveConflictResult;
using Persistence::SaveFile;

// A cloud storage that keeps what it is given and answers as the test says: at once, or when released.
class ScriptedStorage : public ICloudStorage {
public:
    // One upload as the services sent it. Its promise shares its state with the one handed out, so
    // it can be answered later through this record.
    struct Upload {
        std::string path;
        std::vector<uint8_t> bytes;
        KVCloudStorageMetadataChange metadata;
        KVKit::Promise<void> promise;
    };
    KVKit::Promise<void> UploadFile(const std::string& filePath, const std::vector<uint8_t>& uploadData,
                                    const KVCloudStorageMetadataChange& customFileMetadata) override {
        // Recorded even when held, but the object is stored only once the upload succeeds. A held
        // upload therefore leaves the cloud's content as it was.
        uploads.push_back({filePath, uploadData, customFileMetadata, {}});
        if (!holdUploads) {
            objects[filePath] = uploadData;
            uploads.back().promise.Resolve();
        }
        return uploads.back().promise;
    }
    // Answers from the stored objects. When downloads are held it returns a promise that stays
    // pending.
    KVKit::Promise<std::vector<uint8_t>> DownloadFile(const std::string& filePath, int64_t limit) override {
        downloads.push_back(filePath);
        // 104857600 bytes are 100 times 1024 times 1024, and a download asked for with any other
        // limit fails the test.
        EXPECT_EQ(limit, 104857600);
        if (holdDownloads) return {};
        const auto it = objects.find(filePath);
        // A missing object is reported with the code for a file not found, which is how a first
        // sync learns that the cloud holds nothing yet.
        if (it == objects.end())
            return KVKit::Promise<std::vector<uint8_t>>::Rejected(
                KVException("no object", KVStatusCode::FILE_NOT_FOUND));
        return KVKit::Promise<std::vector<uint8_t>>::Resolved(it->second);
    }
    // Stores the bytes before resolving, so a handler that runs at once already finds the object.
    // The index must belong to a recorded upload.
    void ReleaseUpload(size_t index) {
        objects[uploads[index].path] = uploads[index].bytes;
        uploads[index].promise.Resolve();
    }

    bool holdUploads = false;
    bool holdDownloads = false;
    std::vector<Upload> uploads;
    std::vector<std::string> downloads;
    std::map<std::string, std::vector<uint8_t>> objects;
};

// The save files of one device: a game file and the framework's, in a data folder of its own.
class FolderArchive : public Persistence::ISaveArchive {
public:
    // Each archive works in the folder it is given, which lets one test hold a local and a remote
    // device side by side.
    explicit FolderArchive(std::filesystem::path dataRoot) : root(std::move(dataRoot)) {}
    int SubscribeArchiveStarting(Handler) override { return 0; }
    void UnsubscribeArchiveStarting(int) override {}
    int SubscribeSaveRestoring(Handler) override { return 0; }
    void UnsubscribeSaveRestoring(int) override {}
    int SubscribeSaveRestored(Handler) override { return 0; }
    void UnsubscribeSaveRestored(int) override {}
    std::string GetCurrentSaveId() override { return saveId; }
    // Accepts versions up to 3 and refuses a missing header, so a save of version 4 plays the part
    // of one from a newer game.
    bool CheckCompatibility(const Persistence::SaveFileHeader* header) override {
        return header && header->GameFixtureVersion <= 3;
    }
    // Only counts and notifies; the files on disk are left alone, so a test can restore without
    // disturbing the local save.
    void RestoreSave(const SaveFile& save) override {
        ++restores;
        if (onRestore) onRestore(save);
    }
    // Reads the files as they are at this moment. The counter tells a test whether a waiting
    // upload has already taken its copy.
    SaveFile CreateSave() override {
        ++created;
        return Persistence::SaveFileBuilder::CreateSaveFile({GamePath(), (root / "KVDatabase.db").string()},
                                                            gameVersion, 1, "[ key, 1 ]\n", saveId);
    }
    std::string GamePath() const { return (root / "GamePersistence.db").string(); }
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before an upload reads them. Earlier content is replaced.
    void Write(const std::string& gameBytes) {
        std::ofstream(GamePath(), std::ios::binary) << gameBytes;
        std::ofstream(root / "KVDatabase.db", std::ios::binary) << "framework";
    }

    std::filesystem::path root;
    std::string saveId = "save-1";
    int gameVersion = 3;
    int created = 0;
    int restores = 0;
    std::function<void(const SaveFile&)> onRestore;
};

// Stands in for the game: it names its file and gives a prepared answer to each conflict. The
// count shows whether it was asked at all.
class ScriptedSaveManager : public Persistence::IGameSaveManager {
public:
    explicit ScriptedSaveManager(std::string path) : gamePath(std::move(path)) {}
    std::string GetGameInformation() override { return "[ key, 1 ]\n"; }
    // Names only the game's own file, which is the one a remote save must contain.
    std::shared_ptr<std::vector<std::string>> GetFilesPathsToSave() override {
        return std::make_shared<std::vector<std::string>>(std::vector<std::string>{gamePath});
    }
    KVKit::Promise<std::shared_ptr<CloudSaveConflictResult>> ResolveSaveConflict(const SaveFile&,
                                                                                 const SaveFile&) override {
        ++asked;
        // Copies the answer at the time of the call, so a test has to set it before the sync
        // reaches the conflict.
        return KVKit::Promise<std::shared_ptr<CloudSaveConflictResult>>::Resolved(
            std::make_shared<CloudSaveConflictResult>(answer));
    }
    std::string gamePath;
    CloudSaveConflictResult answer{Persistence::CloudSaveConflictSolution::Ignore, false};
    int asked = 0;
};

class CloudSaveServicesTest : public Testing::AccountsFixture {
protected:
    // The game file has to exist before a save is created from it, and the recorder is installed
    // so that Events can read what the services send.
    void SetUp() override {
        AccountsFixture::SetUp();
        archive->Write("game v1");
        Analytics::KVAnalytics::Instance().SetRecorder(recorder);
    }

    // The events the services sent, as "name key=value ...".
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& r : recorder->OfKind(Analytics::AnalyticsRecorder::Kind::Event)) {
            std::string text = r.name;
            // A parameter without a text value is shown as "#", which keeps its key visible in the
            // comparison.
            for (const auto& p : r.parameters) text += " " + p.parameterKey + "=" + (p.Text() ? *p.Text() : "#");
            events.push_back(text);
        }
        return events;
    }

    // A remote archive made on another device (its own data folder) with these game bytes.
    std::vector<uint8_t> RemoteArchive(const std::string& gameBytes, int version = 3) {
        // The other device has its own folder and save id, so its save cannot be mistaken for the
        // local one.
        FolderArchive other(remoteFolder.Path());
        other.saveId = "save-remote";
        other.gameVersion = version;
        other.Write(gameBytes);
        SaveFile save = other.CreateSave();
        // The encoder gets the same root as the archive, because entries belong to that device's
        // data folder and not to the local one.
        return Persistence::SaveFileEncoder(remoteFolder.Path()).Encode(save);
    }

    // Brings the services to the state in which transfers are accepted. The recorder is cleared
    // last, so Events starts with what the test itself causes.
    std::shared_ptr<CloudSaveServices> Enabled(const std::string& user = "user-1") {
        services->EnableServices();
        services->SetUserId(user);
        recorder->Clear();
        return services;
    }

    template <class T>
    static std::exception_ptr ErrorOf(KVKit::Promise<T> promise) {
        // Suits only a promise that is rejected already. The local is captured by reference, so a
        // later rejection would write to it after this function has returned, and an unsettled
        // promise gives null here.
        std::exception_ptr error;
        promise.Then([](const T&) {}).Catch([&](std::exception_ptr e) { error = e; });
        return error;
    }
    // Needs a non-null error, since rethrowing a null pointer is undefined. Callers assert that
    // first.
    static std::string Message(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // An exception of another type gives no status, so comparing it with a code fails cleanly
    // instead of letting the exception escape.
    static std::optional<KVStatusCode> Status(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const KVException& e) {
            return e.ErrorCode();
        } catch (...) {
            return std::nullopt;
        }
    }

    // The order of these members matters. The folders come before the archive that uses them, the
    // archive before the manager, and the services last, because each initialiser reads the
    // members above it.
    Engine::Testing::TempDir localFolder, remoteFolder;
    std::shared_ptr<Analytics::AnalyticsRecorder> recorder = std::make_shared<Analytics::AnalyticsRecorder>();
    std::shared_ptr<ScriptedStorage> storage = std::make_shared<ScriptedStorage>();
    std::shared_ptr<FolderArchive> archive = std::make_shared<FolderArchive>(localFolder.Path());
    std::shared_ptr<ScriptedSaveManager> manager = std::make_shared<ScriptedSaveManager>(archive->GamePath());
    std::shared_ptr<CloudSaveServices> services = CloudSaveFactory::Create(
        manager, storage, archive, std::make_shared<Persistence::SaveFileEncoder>(localFolder.Path()));
};

// Upload, download and sync are each refused with a cancelled task, before the storage is touched.
TEST_F(CloudSaveServicesTest, DisabledServicesRefuseEveryTransferAsACancelAndReportNothing) {
    // With a user id set, the refusal can only come from the services being disabled.
    services->SetUserId("user-1");
    for (auto error : {ErrorOf(services->Upload(false)), ErrorOf(services->DownloadFromFolder("cloud-save-brask/")),
                       ErrorOf(services->Sync(false))}) {
        ASSERT_TRUE(error);
        EXPECT_THROW(std::rethrow_exception(error), KVKit::TaskCanceledException);
    }
    EXPECT_TRUE(storage->uploads.empty() && storage->downloads.empty());
    EXPECT_TRUE(Events().empty());
}

// Checks one upload completely: the path with the user id appended, the two custom entries, the
// four absent standard values, the archive's content and the event.
TEST_F(CloudSaveServicesTest, AnUploadStoresTheArchiveUnderTheUserWithItsTwoMetadataEntries) {
    Enabled();
    std::shared_ptr<SaveFile> uploaded;
    // The flag marks an automatic upload. True is reported as trigger=auto, and the manual call
    // further down as trigger=manual.
    services->Upload(true).Then([&](const std::shared_ptr<SaveFile>& save) { uploaded = save; });
    ASSERT_TRUE(Until([&] { return uploaded != nullptr; }));
    // Exactly one must exist before the first entry is read.
    ASSERT_EQ(storage->uploads.size(), 1u);
    const auto& sent = storage->uploads[0];
    EXPECT_EQ(sent.path, "cloud-save-brask/user-1");
    ASSERT_TRUE(sent.metadata.CustomMetadata);
    EXPECT_EQ(sent.metadata.CustomMetadata->size(), 2u);
    EXPECT_EQ(sent.metadata.CustomMetadata->at("game-metadata"), "[ key, 1 ]\n");
    EXPECT_NE(sent.metadata.CustomMetadata->at("header").find("\"cloudSaveID\":\"save-1\""), std::string::npos);
    EXPECT_FALSE(sent.metadata.ContentType || sent.metadata.CacheControl || sent.metadata.ContentEncoding ||
                 sent.metadata.ContentLanguage);
    // The bytes are the archive of the local files.
    const auto decoded = Persistence::SaveFileEncoder(localFolder.Path()).Decode(sent.bytes);
    // The game's file and the framework's file, both written by the fixture.
    EXPECT_EQ(decoded.FilesInSave.size(), 2u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"kv_cloud_save cloud_save_id=save-1 trigger=auto"}));

    // Without a user id nothing is sent.
    services->SetUserId("");
    // An empty id is refused at once, so the error can be read without waiting. The failure is
    // reported as an event although nothing was sent.
    const auto error = ErrorOf(services->Upload(false));
    ASSERT_TRUE(error);
    EXPECT_EQ(Message(error), CloudSaveServices::NO_USER_UPLOAD);
    EXPECT_EQ(storage->uploads.size(), 1u);
    EXPECT_EQ(Events().back(),
              std::string("kv_cloud_save_failed error=") + CloudSaveServices::NO_USER_UPLOAD + " trigger=manual");
}

// Three requests lead to two uploads: the first goes out alone, and the two that arrive meanwhile
// share the second.
TEST_F(CloudSaveServicesTest, UploadsAskedForWhileOneIsInFlightAreSentAfterItAsOneUploadOfTheNewerSave) {
    Enabled();
    storage->holdUploads = true;
    int resolved = 0;
    services->Upload(false).Then([&](const std::shared_ptr<SaveFile>&) { ++resolved; });
    ASSERT_TRUE(Until([&] { return storage->uploads.size() == 1; }));
    // The file changes while the first upload holds the old bytes, so the content of the second
    // shows when its save was taken.
    archive->Write("game v2");
    services->Upload(false).Then([&](const std::shared_ptr<SaveFile>&) { ++resolved; });
    services->Upload(false).Then([&](const std::shared_ptr<SaveFile>&) { ++resolved; });
    Frames(20, 0.001);
    EXPECT_EQ(storage->uploads.size(), 1u) << "nothing overtakes the upload in flight";
    // The waiting requests have not created a save yet. One made now would be out of date if the
    // game wrote again before its turn came.
    EXPECT_EQ(archive->created, 1);

    storage->ReleaseUpload(0);
    ASSERT_TRUE(Until([&] { return storage->uploads.size() == 2; }));
    storage->ReleaseUpload(1);
    // Each of the three callers gets an answer although only two uploads were made.
    ASSERT_TRUE(Until([&] { return resolved == 3; }));
    EXPECT_EQ(storage->uploads.size(), 2u);
    EXPECT_FALSE(services->UploadInFlight());
    // The cloud ends with the newer save.
    const auto last =
        Persistence::SaveFileEncoder(localFolder.Path()).Decode(storage->objects["cloud-save-brask/user-1"]);
    const auto* game = last.FindFile(archive->GamePath());
    ASSERT_TRUE(game);
    // An upload that reused the first archive would still hold "game v1" here.
    EXPECT_EQ(std::string(game->begin(), game->end()), "game v2");
}

// The first upload is never answered, so only the time limit can free the queue for the second.
TEST_F(CloudSaveServicesTest, AnUploadThatNeverEndsIsGivenUpAtItsTimeLimitAndTheQueueGoesOn) {
    Enabled();
    // Short limits keep the wait brief.
    services->SetTimeLimits(0.5, 0.5);
    storage->holdUploads = true;
    std::exception_ptr first;
    int firstAnswers = 0;
    std::shared_ptr<SaveFile> second;
    std::exception_ptr secondError;
    // Counts the rejections so that a second answer to the same caller would be noticed.
    services->Upload(false).Catch([&](std::exception_ptr e) {
        first = e;
        ++firstAnswers;
    });
    services->Upload(false)
        .Then([&](const std::shared_ptr<SaveFile>& save) { second = save; })
        .Catch([&](std::exception_ptr e) { secondError = e; });
    ASSERT_TRUE(Until([&] { return first != nullptr; }));
    EXPECT_EQ(Message(first), CloudSaveServices::UPLOAD_TIMED_OUT);
    ASSERT_TRUE(Until([&] { return storage->uploads.size() == 2; }));
    storage->ReleaseUpload(1);
    // Waits for either outcome, so that a wrong rejection is reported with its own message and not
    // as a wait that ran out.
    ASSERT_TRUE(Until([&] { return second || secondError; }));
    ASSERT_FALSE(secondError) << Message(secondError);
    ASSERT_TRUE(second->Header);
    EXPECT_EQ(second->Header->CloudSaveID, "save-1");
    EXPECT_FALSE(services->UploadInFlight());
    // The order is part of the check: the timeout is reported before the success of the upload
    // that followed it.
    const std::vector<std::string> answered = {
        std::string("kv_cloud_save_failed error=") + CloudSaveServices::UPLOAD_TIMED_OUT + " trigger=manual",
        "kv_cloud_save cloud_save_id=save-1 trigger=manual"};
    EXPECT_EQ(Events(), answered);

    // The late answer of the first is dropped: no second answer, no success reported for it.
    storage->ReleaseUpload(0);
    Frames(5, 0.001);
    EXPECT_EQ(firstAnswers, 1);
    EXPECT_EQ(Message(first), CloudSaveServices::UPLOAD_TIMED_OUT);
    EXPECT_EQ(Events(), answered);
    EXPECT_EQ(storage->uploads.size(), 2u);
}

// With nothing stored for the user there is no conflict. The game is not asked, the local save
// wins, and the event names the game as the source of the decision.
TEST_F(CloudSaveServicesTest, AFirstSyncKeepsTheLocalSaveWithoutUploading) {
    Enabled();
    std::shared_ptr<CloudSaveSyncInfo> info;
    services->Sync(false).Then([&](const std::shared_ptr<CloudSaveSyncInfo>& i) { info = i; });
    ASSERT_TRUE(Until([&] { return info != nullptr; }));
    EXPECT_EQ(info->ConflictSolution, CloudSaveConflictSolution::Local);
    EXPECT_TRUE(storage->uploads.empty());
    EXPECT_EQ(manager->asked, 0);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{
                  "kv_cloud_restore cloud_save_id=save-1 trigger=manual save_chosen=local solution_source=game"}));
}

// Each archive is refused before the game is asked and before anything is restored, with a message
// that tells the reasons apart.
TEST_F(CloudSaveServicesTest, RemoteArchivesThatCannotBeTrustedAreRefusedWithoutAskingTheGame) {
    Enabled();
    // A header written by hand, followed by one content byte that matches the size of 1 given for
    // its entry. The sizes agree, which leaves the path leading out of the folder as the point of
    // the case.
    std::string outside = R"({"engine":"Linux","order":["../x.db"],"sizes":{"../x.db":1},"metadataVersion":2,)"
                          R"("contentsVersion":0,"kvVersion":0,"gameInformationText":"","cloudSaveID":"c",)"
                          R"("timestamp":"2026-01-01T00:00:00.0000000Z"}x)";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    const std::vector<Case> cases{
        {"not an archive", {'n', 'o', 'p', 'e'}, CloudSaveServices::INVALID_FORMAT},
        {"an entry outside the data folder", {outside.begin(), outside.end()}, CloudSaveServices::INVALID_FORMAT},
        {"written by a newer version", RemoteArchive("game", 4), CloudSaveServices::NOT_COMPATIBLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the object of the previous case under the same user, so one set of services
        // serves them all.
        storage->objects["cloud-save-brask/user-1"] = c.bytes;
        std::exception_ptr error;
        services->Sync(false).Catch([&](std::exception_ptr e) { error = e; });
        ASSERT_TRUE(Until([&] { return error != nullptr; }));
        EXPECT_EQ(Message(error), c.message);
        EXPECT_EQ(manager->asked, 0);
        EXPECT_EQ(archive->restores, 0);
    }
    // An archive without the game's own file.
    FolderArchive other(remoteFolder.Path());
    // Writes both files, but the save built next lists only the framework's. The file is missing
    // from the archive and not from the disk.
    other.Write("game");
    SaveFile frameworkOnly = Persistence::SaveFileBuilder::CreateSaveFile(
        {(remoteFolder.Path() / "KVDatabase.db").string()}, 3, 1, "", "save-remote");
    storage->objects["cloud-save-brask/user-1"] =
        Persistence::SaveFileEncoder(remoteFolder.Path()).Encode(frameworkOnly);
    // The refusals in the loop sent events too; clearing them lets the last check expect exactly
    // one.
    recorder->Clear();
    std::exception_ptr error;
    services->Sync(false).Catch([&](std::exception_ptr e) { error = e; });
    ASSERT_TRUE(Until([&] { return error != nullptr; }));
    EXPECT_EQ(Message(error), "Remote save lacks GamePersistence.db");
    EXPECT_EQ(manager->asked, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "kv_cloud_restore_failed error=Remote save lacks GamePersistence.db trigger=manual"}));
}

// Local uploads once, Remote restores once, Ignore does neither, and Cancel rejects the sync. The
// events differ in the id as well: Remote reports the remote save's, Local the local one, and the
// other two leave it empty.
TEST_F(CloudSaveServicesTest, EachConflictAnswerEndsTheSyncItsOwnWay) {
    struct Case {
        CloudSaveConflictSolution answer;
        bool byUser;
        std::optional<CloudSaveConflictSolution> solution;  // none: rejected
        size_t uploads;
        int restores;
        std::string event;
    };
    const std::vector<Case> cases{
        {CloudSaveConflictSolution::Cancel, true, std::nullopt, 0, 0,
         "kv_cloud_restore cloud_save_id= trigger=manual save_chosen=canceled solution_source=user"},
        {CloudSaveConflictSolution::Local, true, CloudSaveConflictSolution::Local, 1, 0,
         "kv_cloud_restore cloud_save_id=save-1 trigger=manual save_chosen=local solution_source=user"},
        {CloudSaveConflictSolution::Remote, true, CloudSaveConflictSolution::Remote, 0, 1,
         "kv_cloud_restore cloud_save_id=save-remote trigger=manual save_chosen=cloud solution_source=user"},
        {CloudSaveConflictSolution::Ignore, false, CloudSaveConflictSolution::Ignore, 0, 0,
         "kv_cloud_restore cloud_save_id= trigger=manual save_chosen=equals solution_source=game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Enabled();
        // The services and the doubles are shared by all cases, so the counts start again from
        // zero.
        storage->uploads.clear();
        archive->restores = 0;
        // Put back for each case, because the Local answer uploads to this same path and
        // overwrites the remote save.
        storage->objects["cloud-save-brask/user-1"] = RemoteArchive("remote game");
        manager->answer = {c.answer, c.byUser};
        bool heard = false;
        // Starts at -1, so a handler that never ran cannot pass for one that saw no restores.
        int restoresWhenHeard = -1;
        std::shared_ptr<CloudSaveSyncInfo> info;
        std::exception_ptr error;
        services->Sync(false)
            .Then([&](const std::shared_ptr<CloudSaveSyncInfo>& i) {
                info = i;
                heard = true;
                restoresWhenHeard = archive->restores;
            })
            .Catch([&](std::exception_ptr e) {
                error = e;
                heard = true;
            });
        ASSERT_TRUE(Until([&] { return heard; }));
        // Work that follows the answer, such as the restore, gets a few frames to happen before
        // the counts are compared.
        Frames(5, 0.001);
        if (c.solution) {
            ASSERT_TRUE(info);
            EXPECT_EQ(info->ConflictSolution, *c.solution);
        } else {
            ASSERT_TRUE(error);
            // A cancel by the player arrives as a rejection with the cancelled code, which tells
            // it apart from a failed sync.
            EXPECT_EQ(Status(error), KVStatusCode::OPERATION_CANCELLED);
            EXPECT_EQ(Message(error), CloudSaveServices::CANCEL_CONFLICT_RESOLUTION_MESSAGE);
        }
        EXPECT_EQ(storage->uploads.size(), c.uploads);
        EXPECT_EQ(archive->restores, c.restores);
        // The restore, which shuts the game down, comes after the sync has been answered.
        if (c.restores) {
            EXPECT_EQ(restoresWhenHeard, 0);
        }
        const auto events = Events();
        ASSERT_FALSE(events.empty());
        // Only the last event is compared, so the result of the sync must be reported after
        // anything else it sent.
        EXPECT_EQ(events.back(), c.event);
    }
}

// Enabling auto-save and running its timer are separate: the timer runs only while there is a user
// id.
TEST_F(CloudSaveServicesTest, AutoSaveUploadsOneIntervalAfterTheLastUploadAndFollowsTheUserId) {
    services->EnableAutoSave(2);
    // Asking a second time is logged as an error, and auto-save stays enabled.
    services->EnableAutoSave(1);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error,
                       "Auto-save was already enabled and it was requested to re-enable with 1 seconds"));
    EXPECT_TRUE(services->IsAutoSaveEnabled());
    EXPECT_FALSE(services->autoSaveTimer->IsActive()) << "no user id yet";
    services->SetUserId("user-1");
    EXPECT_TRUE(services->autoSaveTimer->IsActive());
    // 70 frames of 1/60 second are about 1.17 seconds. The upload may need more time to reach the
    // storage, so the next line waits for it.
    Frames(70, 1.0 / 60);
    ASSERT_TRUE(Until([&] { return storage->uploads.size() == 1; }));
    EXPECT_EQ(Events().back(), "kv_cloud_save cloud_save_id=save-1 trigger=auto");
    // Removing the id stops the timer without any call to DisableAutoSave.
    services->SetUserId("");
    EXPECT_FALSE(services->autoSaveTimer->IsActive());
    // 120 frames are two seconds, as long as the larger interval asked for, so a timer still
    // running would have had time to fire.
    Frames(120, 1.0 / 60);
    EXPECT_EQ(storage->uploads.size(), 1u);
    services->DisableAutoSave();
    EXPECT_FALSE(services->IsAutoSaveEnabled());
}

}  // namespace
}  // namespace Quintara::Accounts
