// The hosted backend's file storage client (platform/) against the in-process stand-in.
#include <future>

#include "platform/HostedBackendAuth.h"
#include "platform/HostedBackendStorage.h"
#include "tools/backendstandin/testsupport/StandInFixture.h"

namespace Tools {
namespace {

using namespace Platform;

// Same pattern as for the sign-in: the shared promise outlives the wait, so a late answer still
// has somewhere to go. A wait that runs out gives Faulted with error code 0, so a check for a
// particular storage code does not mistake it for a real refusal.
template <class T>
StorageResult<T> Await(const std::function<void(std::function<void(StorageResult<T>)>)>& start,
                       std::chrono::seconds wait = std::chrono::seconds(30)) {
    auto promise = std::make_shared<std::promise<StorageResult<T>>>();
    auto future = promise->get_future();
    start([promise](StorageResult<T> result) { promise->set_value(std::move(result)); });
    if (future.wait_for(wait) != std::future_status::ready) return {BackendTaskState::Faulted, T{}, 0, "no answer"};
    return future.get();
}

// Copies byte for byte. The view carries its own length, so a NUL in the middle is kept.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Storage requests take their user from the default app's HostedBackendAuth, so a test signs in
// first unless it is about having no user.
class HostedBackendStorageTest : public Testing::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        HostedBackendEndpoint endpoint;
        endpoint.baseUrl = StandIn().BaseUrl();
        endpoint.caFile = Certificate().certificate.string();
        endpoint.timeLimit = std::chrono::seconds(10);
        HostedBackendAuth::Configure(endpoint);
        HostedBackendApp::SetDefaultOptions({"1:100:android:abc", "game-key", StandIn().Options().gameProjectId});
    }

    // Signs the default app's user in anonymously; its id.
    std::string SignIn() {
        auto promise = std::make_shared<std::promise<BackendTaskResult<HostedBackendUser>>>();
        auto future = promise->get_future();
        HostedBackendAuth::DefaultInstance()->SignInAnonymously(
            [promise](BackendTaskResult<HostedBackendUser> result) { promise->set_value(std::move(result)); });
        // Only the id is passed on, not the state or error, so tests check for an empty id to
        // notice a failed sign-in.
        return future.get().value.userId;
    }

    StorageResult<StorageMetadata> Put(const std::string& path, std::string_view text,
                                       StorageMetadataChange change = {}) {
        return Await<StorageMetadata>([&](auto done) {
            HostedBackendStorage::DefaultInstance()->PutBytes(path, Bytes(text), change, std::move(done));
        });
    }
    // The limit is the largest object accepted, by default 1 << 20 = 1048576 bytes, far above what
    // these tests store.
    StorageResult<std::vector<uint8_t>> Get(const std::string& path, std::int64_t limit = 1 << 20) {
        return Await<std::vector<uint8_t>>(
            [&](auto done) { HostedBackendStorage::DefaultInstance()->GetBytes(path, limit, std::move(done)); });
    }
};

TEST_F(HostedBackendStorageTest, AUserStoresAndReadsBackItsObjectWithItsCustomMetadata) {
    const std::string uid = SignIn();
    ASSERT_FALSE(uid.empty());
    const std::string path = "cloud-save-brask/" + uid;
    StorageMetadataChange change;
    // Texts a header could not carry as they are: line breaks, quotes, non-ASCII.
    change.customMetadata =
        std::map<std::string, std::string>{{"game-metadata", "[ a, 1 ]\n[ b, \"x\" ]\n"}, {"header", "{\"k\":\"ü\"}"}};
    // 7 letters, the NUL and 8 more characters make 16. Without the length the string would end at
    // "archive", and the test would no longer show that binary content survives.
    const std::string bytes("archive\0with nul", 16);
    const auto stored = Put(path, bytes, change);
    ASSERT_EQ(stored.state, BackendTaskState::Completed) << stored.error;
    EXPECT_EQ(stored.value.name, path);
    EXPECT_EQ(stored.value.sizeBytes, 16);
    EXPECT_EQ(stored.value.customMetadata, *change.customMetadata);

    const auto object = StandIn().Object(path);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->bytes, bytes);
    EXPECT_EQ(object->customMetadata.size(), 2u);

    const auto got = Get(path);
    ASSERT_EQ(got.state, BackendTaskState::Completed) << got.error;
    EXPECT_EQ(got.value, Bytes(bytes));
    // The request carried the id token as its authorization, never in the address.
    for (const auto& request : StandIn().Requests("/storage/")) EXPECT_EQ(request.query.find("it-"), std::string::npos);
}

TEST_F(HostedBackendStorageTest, EveryRefusalHasItsOwnErrorCode) {
    const std::string uid = SignIn();
    ASSERT_FALSE(uid.empty());
    // Objects put in directly bypass the access rules, which is how another user's object can
    // exist here at all.
    StandIn().PutObject("cloud-save-brask/someone-else", "theirs");
    StandIn().PutObject("cloud-save-brask/" + uid, std::string(100, 'x'));
    struct Case {
        std::string path;
        int code;
    };
    // The user may read under its own id, so "cloud-save/" plus the id is merely not found.
    // Another user's path, a way there through "..", and a bare id outside a folder are not
    // authorized.
    const std::vector<Case> cases{
        {"cloud-save/" + uid, StorageErrorCode::ObjectNotFound},
        {"cloud-save-brask/someone-else", StorageErrorCode::NotAuthorized},
        {"cloud-save-brask/" + uid + "/../someone-else", StorageErrorCode::NotAuthorized},
        {uid, StorageErrorCode::NotAuthorized},
        {"cloud-save-brask/" + uid, StorageErrorCode::DownloadSizeExceeded},  // limit below
    };
    for (const auto& c : cases) {
        // A limit of 50 is below the 100 bytes stored for this user, which makes the last case
        // fail on size; the others are refused before size matters.
        const auto got = Get(c.path, 50);
        EXPECT_EQ(got.state, BackendTaskState::Faulted) << c.path;
        EXPECT_EQ(got.errorCode, c.code) << c.path << ": " << got.error;
    }
    // Writing another user's object is refused too, and leaves it as it was.
    const auto put = Put("cloud-save-brask/someone-else", "mine now");
    EXPECT_EQ(put.errorCode, StorageErrorCode::NotAuthorized);
    EXPECT_EQ(StandIn().Object("cloud-save-brask/someone-else")->bytes, "theirs");
}

TEST_F(HostedBackendStorageTest, WithoutASignedInUserNothingIsSent) {
    const auto got = Get("cloud-save-brask/anyone");
    // The missing user is noticed in the client itself, hence an error code of its own and a
    // request count of zero.
    EXPECT_EQ(got.errorCode, StorageErrorCode::NotAuthenticated);
    EXPECT_EQ(StandIn().RequestCount("/storage/"), 0);
}

TEST_F(HostedBackendStorageTest, AStalledStorageIsGivenUpAfterTheRetryTimeAndATearDownCancels) {
    const std::string uid = SignIn();
    HostedBackendEndpoint endpoint = HostedBackendAuth::Endpoint();
    // Two limits are at work: 300 ms for a single request and, set below, 700 ms for all attempts
    // at one download together.
    endpoint.timeLimit = std::chrono::milliseconds(300);
    HostedBackendAuth::Configure(endpoint);
    StandIn().SetFault("/storage/", Fault::Status500);
    HostedBackendStorage::DefaultInstance()->SetMaxDownloadRetryTime(std::chrono::milliseconds(700));
    const auto retried = Get("cloud-save-brask/" + uid);
    EXPECT_EQ(retried.errorCode, StorageErrorCode::RetryLimitExceeded) << retried.error;
    // At least two requests prove that it tried again before giving up. The exact number depends
    // on the pauses between attempts, so it is not fixed.
    EXPECT_GE(StandIn().RequestCount("/storage/"), 2);

    StandIn().SetFault("/storage/", Fault::Stall);
    // Raised well beyond the 5 seconds waited below, so that the result can only come from the
    // teardown and not from a request timing out.
    endpoint.timeLimit = std::chrono::seconds(20);
    HostedBackendAuth::Configure(endpoint);
    // Await would block until the answer came, but here the test has to act while the request is
    // still open, so it holds the future itself.
    auto promise = std::make_shared<std::promise<StorageResult<std::vector<uint8_t>>>>();
    auto future = promise->get_future();
    HostedBackendStorage::DefaultInstance()->GetBytes(
        "cloud-save-brask/" + uid, 100,
        [promise](StorageResult<std::vector<uint8_t>> result) { promise->set_value(std::move(result)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    HostedBackendStorage::ResetForTesting();
    // The callback must run even though its instance is torn down. This is an ASSERT because get()
    // would block forever without a result.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto cancelled = future.get();
    EXPECT_EQ(cancelled.state, BackendTaskState::Cancelled);
    EXPECT_EQ(cancelled.errorCode, StorageErrorCode::Cancelled);
    StandIn().ReleaseStalls();
}

}  // namespace
}  // namespace Tools
