#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tools {

// A fault the stand-in plays on the requests of one route (see SetFault).
enum class Fault {
    None,
    Status401,  // 401 with a JSON error body
    Status404,
    Status500,
    Stall,             // holds the answer until the next ReleaseStalls() or the end of the server
    SlowBody,          // the right answer, trickled out a few bytes at a time
    TruncatedBody,     // the right status and length, but the connection closes halfway through the body
    WrongCrc,          // content metadata: "integrity" is not the bundle's checksum
    ChangedContentId,  // content metadata: "content_id" names another version than the bytes served
    HostileName,       // content metadata: "dlc_name" is "../x"
    OtherHost,         // content metadata: "url" points at another host
};

// One request as the stand-in received it (path decoded, query apart).
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // "store=linux&scale-suffix=default" ...
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The first header of this name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

struct BackendStandInOptions {
    std::filesystem::path certificate;  // PEM
    std::filesystem::path privateKey;   // PEM, unencrypted
    int port = 0;                       // 0: any free port
    // The hosted backend's projects: the game's own (its users own content and game logins) and the
    // cross-app one (its users come from social and Apple logins).
    std::string gameProjectId = "quintara-game";
    std::string crossAppProjectId = "quintara-crossapp";
    std::chrono::seconds idTokenLifetime{3600};
};

// A loopback HTTPS stand-in for the two backends the game speaks to, on 127.0.0.1, answering on
// its own threads for the life of the object.
//
// Hosted backend ("identity", JSON in and out; every success answers {"uid", "id_token",
// "refresh_token", "anonymous", "expires_in"}):
//   POST /identity/v1/projects/{projectId}/signup-anonymous        a new anonymous user
//   POST /identity/v1/projects/{projectId}/signin-custom-token     {"token"}: the token's user; a custom
//                                                                  token is good once, for its project
//   POST /identity/v1/projects/{projectId}/token                   {"refresh_token"}: a new id token
// Id tokens are opaque random texts mapped to (project, user) with an expiry.
//
// Game services:
//   GET  /auth/v3/users?fb_ids={socialUserId}                      {socialUserId: {"gameId"}} once linked, else {}
//   POST /auth/v3/users/actions/facebook/login {"token"}           "social-token:{socialUserId}" -> {"token"}
//   POST /auth/v3/users/actions/apple/login {"token"}              "apple-token:{appleUserId}" -> {"token"}
//        (a custom token of the cross-app project for the provider user's server user)
//   POST /auth/v3/users/{serverUserId}/actions/game-login          headers "X-Veltro-Cross-App-User-Id-Token"
//        (an id token of that server user) and, optionally, "X-Veltro-Game-User-Id-Token" (a game-project id
//        token: a server user not yet linked takes that game user) -> {"save", "token", "game_user_id"},
//        "token" a custom token of the game project
//   GET  /dlc/v1/dlcs/{name}/download?store=..&scale-suffix=default   header "x-veltro-game-user-id-token"
//        (a valid game-project id token, else 401) -> the content's metadata record
//   GET  /bundles/{file}                                           the bundle's bytes
//   POST /push/v2/user/me/register-token {"firebase_token"}        header "X-Veltro-Game-User-Id-Token" (a valid
//        game-project id token, else 401) -> {}; the token is kept for that game user. Its error bodies
//        also carry "title" and "detail".
//
// Hosted backend file storage (header "Authorization: Bearer {id token}" of a game-project user):
//   POST /storage/v1/projects/{projectId}/objects?name={path}      body: the bytes; header "X-Object-Metadata":
//        the percent-escaped JSON {"contentType", "cacheControl", "contentEncoding", "contentLanguage",
//        "customMetadata"} -> {"name", "contentType", "size", "customMetadata"}; replaces the object
//   GET  /storage/v1/projects/{projectId}/objects?name={path}      the object's bytes, 404 when there is none
// A user reaches only the objects under its own id: the path is "{folder}/{user id}" optionally followed
// by "/..." (segments neither empty nor "." or ".."); any other path answers 403, a missing or invalid
// token 401.
//
// Unknown content answers 404; malformed requests 400; all error bodies are {"error": text}.
class BackendStandIn {
public:
    // Listening when it returns; throws std::runtime_error when the certificate cannot be used or
    // the port cannot be bound.
    explicit BackendStandIn(BackendStandInOptions options);
    ~BackendStandIn();  // releases stalls, then stops and joins the server
    BackendStandIn(const BackendStandIn&) = delete;
    BackendStandIn& operator=(const BackendStandIn&) = delete;

    int Port() const;
    std::string BaseUrl() const;  // "https://127.0.0.1:<port>"
    const BackendStandInOptions& Options() const;

    // Every later request whose path starts with routePrefix gets `fault` (Fault::None clears it);
    // when several prefixes match, the longest wins. Content faults only change metadata answers.
    void SetFault(std::string routePrefix, Fault fault);
    void ClearFaults();
    // Answers every request held so far; later ones are held again while the fault stands.
    void ReleaseStalls();

    // Serves the bundle file's bytes as the content `name` (letters, digits, '_', '.', '-'; not "."
    // or ".."): its metadata gives the CRC32 of the bytes as "integrity" (decimal, "crc32"), a
    // content id of 32 hexadecimal digits derived from the bytes, both sizes in bytes, and the url
    // BaseUrl() + "/bundles/" + name. Replaces earlier content of that name. False with `error` set
    // when the name is refused or the file cannot be read.
    bool AddContent(const std::string& name, const std::filesystem::path& bundleFile, std::string& error);
    bool AddContentBytes(const std::string& name, std::string bytes, std::string& error);
    // The metadata record the content's route answers with when no fault is set (JSON text).
    std::optional<std::string> ContentMetadata(const std::string& name) const;

    // Requests received so far whose path starts with routePrefix ("" for all).
    int RequestCount(std::string_view routePrefix = {}) const;
    std::vector<RecordedRequest> Requests(std::string_view routePrefix = {}) const;

    // The stored object at the path: its bytes and its custom metadata.
    struct StoredObject {
        std::string bytes;
        std::string contentType;
        std::vector<std::pair<std::string, std::string>> customMetadata;
    };
    std::optional<StoredObject> Object(const std::string& path) const;
    // Stores an object as if its owner had uploaded it.
    void PutObject(const std::string& path, std::string bytes,
                   std::vector<std::pair<std::string, std::string>> customMetadata = {});
    // True when the user may reach the object at the path.
    static bool IsOwnObjectPath(std::string_view path, std::string_view userId);

    // Every id token issued so far stops being valid (as if its lifetime had passed); refresh
    // tokens stay good.
    void ExpireIdTokens();
    // The (project, user) an id token stands for while it is valid.
    std::optional<std::pair<std::string, std::string>> IdTokenOwner(const std::string& idToken) const;
    // The push token last registered for the game user, if any.
    std::optional<std::string> PushToken(const std::string& gameUserId) const;
    // A custom token for the user of the project, as the game-services backend would issue it.
    std::string IssueCustomToken(const std::string& projectId, const std::string& userId);

    // True when the name may name a content and a bundle file.
    static bool IsValidContentName(std::string_view name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tools
