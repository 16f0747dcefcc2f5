/*
 * Checks the storage that CloudStorageFactory builds, using one fake for the signed-in user and
 * one for the storage client. A call returns a promise, the transfer reaches ThreadedStorage on a
 * later pass of the main loop, a worker thread delivers the canned result, and the promise settles
 * while Until waits. A test that wants a transfer therefore sets the user id and the canned result
 * first, makes the call, waits, and only then reads what the client recorded. Calls without a user
 * or with empty arguments are expected to fail before the client is reached.
 */
#include "accounts/cloudsave/FirebaseCloudStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "accounts/testsupport/AccountsFixture.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/KVException.h"

namespace Quintara::Accounts {
namespace {

using KVKit::KVException;
using KVKit::KVStatusCode;
using Platform::BackendTaskState;
using Platform::StorageErrorCode;

// An authentication module that only knows a game user id.
class UserOnly : public IAuthProvider {
public:
    // Empty by default, which stands for nobody being signed in. GetGameUserId reads it anew on
    // each call, so a test can sign a user in after the storage has been built.
    std::string userId;
    // The handler is dropped, so changing userId announces nothing.
    int AddLoggedIntoGameAuth(std::function<void()>) override { return 0; }
    void RemoveLoggedIntoGameAuth(int) override {}
    int AddLoggedOffFromGameAuth(std::function<void()>) override { return 0; }
    void RemoveLoggedOffFromGameAuth(int) override {}
    void LogoutGameUser() override {}
    void LogoutCrossUser() override {}
    KVKit::Promise<void> LoginWithInstallation() override { return {}; }
    bool IsAnonymous() override { return false; }
    KVKit::Promise<void> LoginWithFacebook(const std::string&, const std::string&) override { return {}; }
    KVKit::Promise<void> LoginWithApple(const std::string&, const std::string&) override { return {}; }
    std::string GetGameUserId() override { return userId; }
    std::optional<std::string> GetServerUserId() override { return std::nullopt; }
    void GetGameIdToken(IKVAuthResult, Providers) override {}
    void GetCrossAppIdToken(IKVAuthResult, Providers) override {}
};

// The storage client, answering from a thread of its own as the real one does.
class ThreadedStorage : public Platform::IHostedBackendStorage {
public:
    ~ThreadedStorage() override {
        // Destroying a thread that is still joinable ends the process, so each worker is joined
        // before the vector goes.
        for (auto& t : threads) t.join();
    }
    void PutBytes(std::string path, std::vector<uint8_t> bytes, Platform::StorageMetadataChange metadata,
                  PutCallback done) override {
        // Recorded on the calling thread before the worker starts, so puts is never touched from
        // two threads.
        puts.push_back({path, bytes, metadata});
        auto result = putResult;
        // The worker owns copies of the callback and the result. A test may change putResult for
        // its next upload without affecting an answer already on its way.
        threads.emplace_back([done, result] { done(result); });
    }
    void GetBytes(std::string path, std::int64_t maxSizeBytes, GetCallback done) override {
        gets.emplace_back(path, maxSizeBytes);
        auto result = getResult;
        threads.emplace_back([done, result] { done(result); });
    }
    // The retry limits are discarded, and the getters below report zero whatever was set.
    void SetMaxDownloadRetryTime(std::chrono::milliseconds) override {}
    void SetMaxUploadRetryTime(std::chrono::milliseconds) override {}
    void SetMaxOperationRetryTime(std::chrono::milliseconds) override {}
    std::chrono::milliseconds MaxDownloadRetryTime() const override { return {}; }
    std::chrono::milliseconds MaxUploadRetryTime() const override { return {}; }
    std::chrono::milliseconds MaxOperationRetryTime() const override { return {}; }

    struct Put {
        std::string path;
        std::vector<uint8_t> bytes;
        Platform::StorageMetadataChange metadata;
    };
    std::vector<Put> puts;
    std::vector<std::pair<std::string, std::int64_t>> gets;
    // Both canned results start out as successes, so a test sets them only when it needs something
    // else.
    Platform::StorageResult<Platform::StorageMetadata> putResult{BackendTaskState::Completed, {}, 0, ""};
    Platform::StorageResult<std::vector<uint8_t>> getResult{BackendTaskState::Completed, {1, 2, 3}, 0, ""};
    std::vector<std::thread> threads;
};

class FirebaseCloudStorageTest : public Testing::AccountsFixture {
protected:
    // Members are built in the order of declaration, so auth and client must stay above storage,
    // whose initializer uses them. Googletest makes a new fixture for each test, so no recorded
    // call carries over.
    std::shared_ptr<UserOnly> auth = std::make_shared<UserOnly>();
    std::shared_ptr<ThreadedStorage> client = std::make_shared<ThreadedStorage>();
    std::shared_ptr<ICloudStorage> storage = CloudStorageFactory::Create(auth, nullptr, client);
};

TEST_F(FirebaseCloudStorageTest, WithoutAGameUserNothingIsSent) {
    std::string uploadError, downloadError;
    // With no user the promise has to be rejected by the time Catch is attached, since the texts
    // are compared below without waiting on the main loop.
    storage->UploadFile("cloud-save-brask/u", {1}, {}).Catch([&](const std::exception& e) { uploadError = e.what(); });
    storage->DownloadFile("cloud-save-brask/u", 10).Catch([&](const std::exception& e) { downloadError = e.what(); });
    EXPECT_EQ(uploadError, FirebaseCloudStorage::NO_USER);
    EXPECT_EQ(downloadError, FirebaseCloudStorage::NO_USER);
    EXPECT_TRUE(client->puts.empty() && client->gets.empty());
    // Empty arguments throw straight from the call instead of rejecting the promise. The user id
    // is still empty here, so these lines also pin that the argument check comes before the user
    // check.
    EXPECT_THROW(storage->UploadFile("", {1}, {}), KVKit::ArgumentNullException);
    EXPECT_THROW(storage->UploadFile("p", {}, {}), KVKit::ArgumentNullException);
    EXPECT_THROW(storage->DownloadFile("", 1), KVKit::ArgumentNullException);
}

TEST_F(FirebaseCloudStorageTest, AnUploadStartsOnTheNextPassOfTheMainLoopAndAnswersThere) {
    auth->userId = "u";
    KVCloudStorageMetadataChange change;
    change.CustomMetadata = std::map<std::string, std::string>{{"header", "{}"}};
    // A default id belongs to no thread, so any other value means the answer has arrived and also
    // tells where it ran.
    std::thread::id answeredOn;
    storage->UploadFile("cloud-save-brask/u", {7, 8}, change).Then([&] { answeredOn = std::this_thread::get_id(); });
    EXPECT_TRUE(client->puts.empty()) << "the caller has its promise before the transfer starts";
    ASSERT_TRUE(Until([&] { return answeredOn != std::thread::id(); }));
    ASSERT_EQ(client->puts.size(), 1u);
    EXPECT_EQ(client->puts[0].path, "cloud-save-brask/u");
    EXPECT_EQ(client->puts[0].metadata.customMetadata, change.CustomMetadata);
    // The change left the content type unset, and it must arrive unset, not as an empty text.
    EXPECT_FALSE(client->puts[0].metadata.contentType);
    EXPECT_EQ(answeredOn, mainThread);

    // Set before the next upload, because the client copies putResult at the moment PutBytes runs.
    client->putResult = {BackendTaskState::Faulted, {}, StorageErrorCode::Unknown, "disk full"};
    std::string error;
    storage->UploadFile("cloud-save-brask/u", {7}, {}).Catch([&](const std::exception& e) { error = e.what(); });
    ASSERT_TRUE(Until([&] { return !error.empty(); }));
    EXPECT_EQ(error, "Failed to update the file cloud-save-brask/u through bytes. Error: disk full");
}

TEST_F(FirebaseCloudStorageTest, ADownloadTellsAMissingFileAndACancelFromOtherFailures) {
    auth->userId = "u";
    struct Case {
        Platform::StorageResult<std::vector<uint8_t>> result;
        std::optional<KVStatusCode> status;  // none: resolved
    };
    // Only ObjectNotFound and a cancelled task have a status of their own; the size limit and a
    // refused authorization both come out as ERROR_OPERATION.
    const std::vector<Case> cases{
        {{BackendTaskState::Completed, {1, 2, 3}, 0, ""}, std::nullopt},
        {{BackendTaskState::Faulted, {}, StorageErrorCode::ObjectNotFound, "none"}, KVStatusCode::FILE_NOT_FOUND},
        {{BackendTaskState::Cancelled, {}, StorageErrorCode::Cancelled, "stop"}, KVStatusCode::OPERATION_CANCELLED},
        {{BackendTaskState::Faulted, {}, StorageErrorCode::DownloadSizeExceeded, "big"}, KVStatusCode::ERROR_OPERATION},
        {{BackendTaskState::Faulted, {}, StorageErrorCode::NotAuthorized, "theirs"}, KVStatusCode::ERROR_OPERATION},
    };
    for (const auto& c : cases) {
        client->getResult = c.result;
        bool settled = false;
        std::vector<uint8_t> bytes;
        // Stays empty when the error is not a KVException, which then fails the comparison in each
        // case that expects a status.
        std::optional<KVStatusCode> status;
        storage->DownloadFile("cloud-save-brask/u", 104857600)
            .Then([&](const std::vector<uint8_t>& b) {
                bytes = b;
                settled = true;
            })
            .Catch([&](const std::exception& e) {
                if (const auto* kv = dynamic_cast<const KVException*>(&e)) status = kv->ErrorCode();
                settled = true;
            });
        ASSERT_TRUE(Until([&] { return settled; }));
        EXPECT_EQ(status, c.status) << c.result.error;
        // For the resolved case an empty status alone proves little, as an exception of another
        // type leaves it empty too; the bytes settle it.
        if (!c.status) {
            EXPECT_EQ(bytes, c.result.value);
        }
    }
    // Path and size limit must reach the client unchanged; 104857600 is 100 * 1024 * 1024 bytes.
    EXPECT_EQ(client->gets.back(), (std::pair<std::string, std::int64_t>{"cloud-save-brask/u", 104857600}));
}

}  // namespace
}  // namespace Quintara::Accounts
