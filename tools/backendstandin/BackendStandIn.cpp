#include "tools/backendstandin/BackendStandIn.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/assets/BundleReader.h"
#include "engine/core/Sha256.h"

namespace Tools {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Compares without regard to letter case, as HTTP header names need. The sizes are compared first
// so that std::equal cannot run past the end of b, and the bytes are taken as unsigned char
// because std::tolower is undefined for negative values.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Gives two digits per byte, so RandomHex(24) is 48 characters long. Server threads share the one
// engine, which needs a lock of its own. Callers may hold the Impl mutex meanwhile; nothing here
// takes that one, so the two locks cannot wait for each other.
std::string RandomHex(std::size_t bytes) {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    static constexpr char hex[] = "0123456789abcdef";
    std::lock_guard lock(mutex);
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned>(engine() & 0xFF);
        // The high half comes first: the byte 0x3F gives "3f".
        text += hex[b >> 4];
        text += hex[b & 0x0F];
    }
    return text;
}

// A single pair in braces makes an object, {"error":"..."}, and dump escapes quotes in the text.
std::string ErrorBody(std::string_view text) { return Json{{"error", text}}.dump(); }

// The first 32 hexadecimal digits of the SHA-256 of the text.
std::string ContentIdOf(std::string_view bytes) {
    return Engine::Sha256::Hex(Engine::Sha256::Hash(bytes)).substr(0, 32);
}

// What a handler decided, kept apart from the httplib response so that Send can still apply a
// fault to the body.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

Answer Error(int status, std::string_view text) { return {status, ErrorBody(text), "application/json"}; }

}  // namespace

// Gives the first header whose name matches in any letter case; further values of a repeated
// header are found only in the list itself.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return std::nullopt;
}

// The name becomes one segment of a URL path, so a slash is refused. "." and ".." have to be named
// because the character rule alone would let them through; "a..b" passes.
bool BackendStandIn::IsValidContentName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '-'; });
}

// Handlers run on server threads, so the members from the mutex down are used with it held.
// options and port are set before the listening thread starts and do not change afterwards, which
// is why they are read without it.
struct BackendStandIn::Impl {
    BackendStandInOptions options;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = -1;

    mutable std::mutex mutex;
    std::condition_variable wake;  // stalls released, or the server stopping
    std::uint64_t releases = 0;    // ReleaseStalls() calls so far: a stall waits for the next one
    bool stopping = false;

    std::map<std::string, Fault> faults;  // route prefix -> fault
    std::vector<RecordedRequest> requests;

    // The expiry is on the steady clock, so a change of the system time does not age a token.
    struct IdToken {
        std::string project, uid;
        Clock::time_point expiry;
    };
    std::map<std::string, IdToken> idTokens;
    // A refresh token has no expiry but is good for one use: Identity erases it and hands out a
    // new one.
    std::map<std::string, std::pair<std::string, std::string>> refreshTokens;  // -> (project, uid)
    std::map<std::string, std::pair<std::string, std::string>> customTokens;   // unused ones
    std::map<std::pair<std::string, std::string>, bool> users;                 // (project, uid) -> anonymous
    // These four maps build on each other. A provider login fills the first and, for facebook, the
    // second; a game login fills the third and, when the server uid has a social id, copies the
    // link into the fourth, which Lookup reads.
    std::map<std::string, std::string> providerUsers;   // "facebook:{id}" / "apple:{id}" -> server uid
    std::map<std::string, std::string> socialOfServer;  // server uid -> social user id
    std::map<std::string, std::string> gameOfServer;    // server uid -> game uid
    std::map<std::string, std::string> gameOfSocial;    // social user id -> game uid
    std::map<std::string, std::string> pushTokens;      // game uid -> its last registered push token

    // The checksum and the id are worked out from the bytes once, in AddContentBytes, so code that
    // changes the bytes must renew both.
    struct Content {
        std::string bytes;
        std::uint32_t crc = 0;
        std::string contentId;
    };
    std::map<std::string, Content> contents;
    std::map<std::string, BackendStandIn::StoredObject> objects;  // by path

    // ---- requests ----

    Fault FaultFor(const std::string& path) const {
        // The longest matching prefix wins: with faults on "/dlc" and "/dlc/v1", a request for
        // "/dlc/v1/x" gets the second. An empty prefix matches any path and yields to a longer
        // match. The caller holds the mutex.
        Fault found = Fault::None;
        std::size_t longest = 0;
        bool any = false;
        for (const auto& [prefix, fault] : faults) {
            if (path.compare(0, prefix.size(), prefix) == 0 && (!any || prefix.size() >= longest)) {
                found = fault;
                longest = prefix.size();
                any = true;
            }
        }
        return found;
    }

    // Runs on a server thread. The request is recorded before its fault is acted on, so
    // RequestCount and Requests also show those that fail or are still stalled.
    void Handle(const httplib::Request& in, httplib::Response& out) {
        RecordedRequest record;
        record.method = in.method;
        record.path = in.path;
        // The path comes without its query, so the query is cut from the raw target, still
        // percent-encoded: "/a?b=1" gives "b=1".
        if (const auto q = in.target.find('?'); q != std::string::npos) record.query = in.target.substr(q + 1);
        record.body = in.body;
        for (const auto& [key, value] : in.headers) record.headers.emplace_back(key, value);

        Fault fault;
        {
            // The lock is let go before the answer is made, because the route handlers take the
            // same mutex and it is not recursive.
            std::lock_guard lock(mutex);
            requests.push_back(record);
            fault = FaultFor(in.path);
        }
        // The status faults answer without calling Route, so they change no state: a refresh token
        // sent with such a call can still be used afterwards.
        switch (fault) {
            case Fault::Status401:
                return Send(out, Error(401, "unauthorized (fault)"), Fault::None);
            case Fault::Status404:
                return Send(out, Error(404, "not found (fault)"), Fault::None);
            case Fault::Status500:
                return Send(out, Error(500, "internal error (fault)"), Fault::None);
            case Fault::Stall: {
                std::unique_lock lock(mutex);
                // Waits for the count to differ from the one seen on arrival. A request that
                // arrives at 2 goes on once the count is 3, while one arriving at 3 needs the next
                // release. The wait gives up the mutex, so other requests are served meanwhile.
                const std::uint64_t heldAt = releases;
                wake.wait(lock, [&] { return releases != heldAt || stopping; });
                if (stopping) return Send(out, Error(503, "stopping"), Fault::None);
                break;
            }
            default:
                break;
        }
        // The fault goes to both: Route needs it for the faults in the metadata, Send for those in
        // the body.
        Send(out, Route(in, fault), fault);
    }

    // Writes the answer, trickled or cut short when the fault says so.
    void Send(httplib::Response& out, Answer answer, Fault fault) {
        out.status = answer.status;
        if (fault != Fault::SlowBody && fault != Fault::TruncatedBody) {
            out.set_content(answer.body, answer.contentType);
            return;
        }
        // The content provider runs after this method has returned, so the lambda shares ownership
        // of the body.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        const std::size_t size = body->size();
        if (fault == Fault::TruncatedBody) {
            // The full size is announced but only the first half is written: of 101 bytes, 50 go
            // out.
            out.set_content_provider(size, answer.contentType,
                                     [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         const std::size_t half = body->size() / 2;
                                         if (offset < half) sink.write(body->data() + offset, half - offset);
                                         return false;  // the connection closes before the rest
                                     });
            return;
        }
        // About twenty pieces, 150 ms apart, whatever the size.
        const std::size_t piece = std::max<std::size_t>(1, size / 20);
        out.set_content_provider(
            size, answer.contentType, [this, body, piece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                {
                    std::unique_lock lock(mutex);
                    // Waits on the condition instead of sleeping, so the destructor can end a slow
                    // answer at once. ReleaseStalls wakes it too, but the predicate then sends it
                    // back to wait. The lock is released before the write.
                    if (wake.wait_for(lock, std::chrono::milliseconds(150), [&] { return stopping; })) return false;
                }
                // The last piece is what is left: 45 bytes go out as 22 pieces of 2 and one of 1.
                // The minimum piece of 1 keeps bodies under 20 bytes moving.
                const std::size_t n = std::min(piece, body->size() - offset);
                return sink.write(body->data() + offset, n);
            });
    }

    // Tries the routes in turn by method and path. regex_match has to cover the whole path, and a
    // name cannot contain a slash, so "/bundles/a/b" matches nothing. A known path with the wrong
    // method also ends in the 404.
    Answer Route(const httplib::Request& in, Fault fault) {
        static const std::regex identity(
            R"(/identity/v1/projects/([^/]+)/(signup-anonymous|signin-custom-token|token))");
        static const std::regex providerLogin(R"(/auth/v3/users/actions/(facebook|apple)/login)");
        static const std::regex gameLogin(R"(/auth/v3/users/([^/]+)/actions/game-login)");
        static const std::regex dlc(R"(/dlc/v1/dlcs/([^/]+)/download)");
        static const std::regex bundle(R"(/bundles/([^/]+))");
        static const std::regex storage(R"(/storage/v1/projects/([^/]+)/objects)");
        std::smatch m;
        const std::string& path = in.path;
        const bool post = in.method == "POST";
        const bool get = in.method == "GET";
        if (post && std::regex_match(path, m, identity)) return Identity(in, m[1], m[2]);
        if (get && path == "/auth/v3/users") return Lookup(in);
        if (post && std::regex_match(path, m, providerLogin)) return ProviderLogin(in, m[1]);
        if (post && std::regex_match(path, m, gameLogin)) return GameLogin(in, m[1]);
        if (get && std::regex_match(path, m, dlc)) return Metadata(in, m[1], fault);
        if (get && std::regex_match(path, m, bundle)) return Bundle(m[1]);
        if ((get || post) && std::regex_match(path, m, storage)) return Storage(in, m[1], post);
        if (post && path == "/push/v2/user/me/register-token") return RegisterPushToken(in);
        return Error(404, "no such route");
    }

    // Parses without exceptions: bad text comes back as discarded and gives nothing, just as an
    // array or a bare number does.
    static std::optional<Json> JsonBody(const httplib::Request& in) {
        Json body = Json::parse(in.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return std::nullopt;
        return body;
    }

    // A member of another type counts as missing, so {"token":5} gets the same answer as {}.
    static std::optional<std::string> TextMember(const Json& object, const char* name) {
        const auto it = object.find(name);
        if (it == object.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    }

    // Caller holds the mutex.
    Answer SignedIn(const std::string& project, const std::string& uid, bool anonymous) {
        // Each call makes a new pair of tokens, and earlier id tokens of the user stay good until
        // they expire. The anonymous mark is overwritten, so signing in with a custom token ends a
        // user's anonymous state.
        const std::string idToken = "it-" + RandomHex(24);
        const std::string refreshToken = "rt-" + RandomHex(24);
        idTokens[idToken] = {project, uid, Clock::now() + options.idTokenLifetime};
        refreshTokens[refreshToken] = {project, uid};
        users[{project, uid}] = anonymous;
        return {200, Json{{"uid", uid},
                          {"id_token", idToken},
                          {"refresh_token", refreshToken},
                          {"anonymous", anonymous},
                          {"expires_in", options.idTokenLifetime.count()}}
                         .dump()};
    }

    // Caller holds the mutex.
    std::optional<std::pair<std::string, std::string>> Owner(const std::string& idToken) const {
        // Unknown and expired tokens look the same to the caller, and a token is refused from the
        // exact moment of its expiry. The project is returned as well because callers have to
        // check that the token belongs to the project they serve.
        const auto it = idTokens.find(idToken);
        if (it == idTokens.end() || Clock::now() >= it->second.expiry) return std::nullopt;
        return std::make_pair(it->second.project, it->second.uid);
    }

    // Serves the three sign-in actions for both projects. A token is tied to its project: one made
    // for the other project gives 401 and is not used up by the attempt. The api key only has to
    // be present.
    Answer Identity(const httplib::Request& in, const std::string& project, const std::string& action) {
        if (project != options.gameProjectId && project != options.crossAppProjectId)
            return Error(404, "unknown project");
        if (in.get_header_value("X-Api-Key").empty()) return Error(401, "missing api key");
        std::lock_guard lock(mutex);
        // Anonymous sign-up is answered before the body is parsed, so it needs none.
        if (action == "signup-anonymous") return SignedIn(project, "anon-" + RandomHex(10), true);
        const auto body = JsonBody(in);
        if (!body) return Error(400, "the body is not a JSON object");
        if (action == "signin-custom-token") {
            const auto token = TextMember(*body, "token");
            if (!token) return Error(400, "missing token");
            const auto it = customTokens.find(*token);
            if (it == customTokens.end() || it->second.first != project) return Error(401, "invalid custom token");
            // Copied before the erase, which destroys the entry that holds it.
            const std::string uid = it->second.second;
            customTokens.erase(it);  // good once
            return SignedIn(project, uid, false);
        }
        const auto refresh = TextMember(*body, "refresh_token");
        if (!refresh) return Error(400, "missing refresh_token");
        const auto it = refreshTokens.find(*refresh);
        if (it == refreshTokens.end() || it->second.first != project) return Error(401, "invalid refresh token");
        const auto owner = it->second;
        // The old refresh token ends here, so the client has to keep the one in the answer. The
        // anonymous mark is looked up and carried over, since a refresh does not change what kind
        // of user this is.
        refreshTokens.erase(it);
        const auto user = users.find(owner);
        return SignedIn(owner.first, owner.second, user != users.end() && user->second);
    }

    // An unknown id is no error: the answer is an empty object with status 200. The id 77 linked
    // to game-ab gives {"77":{"gameId":"game-ab"}}.
    Answer Lookup(const httplib::Request& in) {
        if (!in.has_param("fb_ids")) return Error(400, "missing fb_ids");
        const std::string socialId = in.get_param_value("fb_ids");
        std::lock_guard lock(mutex);
        Json answer = Json::object();
        if (const auto it = gameOfSocial.find(socialId); it != gameOfSocial.end())
            answer[socialId] = Json{{"gameId", it->second}};
        return {200, answer.dump()};
    }

    // The provider's user id is read from the token itself: for facebook, "social-token:77" means
    // user 77. The first login of an id makes a server uid; later logins find the same one and get
    // a new custom token each time.
    Answer ProviderLogin(const httplib::Request& in, const std::string& provider) {
        const auto body = JsonBody(in);
        if (!body) return Error(400, "the body is not a JSON object");
        const auto token = TextMember(*body, "token");
        const std::string prefix = provider == "facebook" ? "social-token:" : "apple-token:";
        // A bare prefix with no id behind it is refused as well, since the token has to be longer
        // than the prefix.
        if (!token || token->size() <= prefix.size() || token->compare(0, prefix.size(), prefix) != 0)
            return Error(401, "invalid " + provider + " token");
        const std::string providerUserId = token->substr(prefix.size());
        std::lock_guard lock(mutex);
        // The lookup creates an empty entry on a first login, which the next line fills through
        // this reference.
        std::string& serverUid = providerUsers[provider + ":" + providerUserId];
        if (serverUid.empty()) serverUid = "srv-" + RandomHex(10);
        if (provider == "facebook") socialOfServer[serverUid] = providerUserId;
        // The token is for the cross-app project and has to be exchanged there for an id token
        // before GameLogin accepts the user.
        return {200, Json{{"token", NewCustomToken(options.crossAppProjectId, serverUid)}}.dump()};
    }

    // Caller holds the mutex.
    std::string NewCustomToken(const std::string& project, const std::string& uid) {
        // The token has no expiry; it stays good until Identity exchanges it.
        const std::string token = "ct-" + RandomHex(24);
        customTokens[token] = {project, uid};
        return token;
    }

    // Links a server user to a game user. The cross-app id token has to belong to the user named
    // in the path. The game user's token may be left out, but one that is sent and does not hold
    // fails the login instead of being ignored.
    Answer GameLogin(const httplib::Request& in, const std::string& serverUid) {
        std::lock_guard lock(mutex);
        const auto crossApp = Owner(in.get_header_value("X-Veltro-Cross-App-User-Id-Token"));
        if (!crossApp || crossApp->first != options.crossAppProjectId || crossApp->second != serverUid)
            return Error(401, "invalid cross-app user token");
        std::optional<std::string> gameUid;
        if (in.has_header("X-Veltro-Game-User-Id-Token")) {
            const auto game = Owner(in.get_header_value("X-Veltro-Game-User-Id-Token"));
            if (!game || game->first != options.gameProjectId) return Error(401, "invalid game user token");
            gameUid = game->second;
        }
        // The first login settles the link, with the game user sent along or a new one. Later
        // logins keep it: if srv-1 was linked to anon-a, a login that brings anon-b is still
        // answered with anon-a.
        std::string& linked = gameOfServer[serverUid];
        if (linked.empty()) linked = gameUid ? *gameUid : "game-" + RandomHex(10);
        // A linked user no longer counts as anonymous.
        users[{options.gameProjectId, linked}] = false;
        // Only a facebook login stores a social id, so a user who came through apple cannot be
        // found by Lookup.
        if (const auto social = socialOfServer.find(serverUid); social != socialOfServer.end())
            gameOfSocial[social->second] = linked;
        return {200,
                Json{{"save", ""}, {"token", NewCustomToken(options.gameProjectId, linked)}, {"game_user_id", linked}}
                    .dump()};
    }

    // The push service's errors carry a title and a detail besides the error text.
    static Answer PushError(int status, const std::string& title, const std::string& detail) {
        return {status, Json{{"error", title}, {"title", title}, {"detail", detail}}.dump(), "application/json"};
    }

    Answer RegisterPushToken(const httplib::Request& in) {
        std::lock_guard lock(mutex);
        // Checked before the body, so a bad token gives 401 whatever the body holds.
        const auto owner = Owner(in.get_header_value("X-Veltro-Game-User-Id-Token"));
        if (!owner || owner->first != options.gameProjectId)
            return PushError(401, "Unauthorized", "invalid game user token");
        const auto body = JsonBody(in);
        // A body that is not a JSON object and one without the member end in the same 400.
        const auto token = body ? TextMember(*body, "firebase_token") : std::nullopt;
        if (!token) return PushError(400, "Bad Request", "missing firebase_token");
        pushTokens[owner->second] = *token;
        return {200, "{}"};
    }

    Answer Metadata(const httplib::Request& in, const std::string& name, Fault fault) {
        std::lock_guard lock(mutex);
        const auto owner = Owner(in.get_header_value("x-veltro-game-user-id-token"));
        if (!owner || owner->first != options.gameProjectId) return Error(401, "invalid game user token");
        // store needs a value, while scale-suffix only has to be present, so "scale-suffix=" is
        // accepted.
        if (in.get_param_value("store").empty() || !in.has_param("scale-suffix"))
            return Error(400, "missing store or scale-suffix");
        const auto it = contents.find(name);
        if (it == contents.end()) return Error(404, "no such content");
        Json record = Record(name, it->second);
        // Each of these faults alters one field in a copy of the record. The stored content and
        // the bytes that Bundle serves stay as they are.
        switch (fault) {
            case Fault::WrongCrc:
                // Flipping fixed bits gives a number that can never equal the true checksum.
                record["integrity"] = std::to_string(it->second.crc ^ 0x5A5A5A5Au);
                break;
            case Fault::ChangedContentId:
                // Only the id changes; the checksum still fits the bytes that are served.
                record["content_id"] = ContentIdOf(it->second.bytes + "\nanother version");
                break;
            case Fault::HostileName:
                record["dlc_name"] = "../x";
                break;
            case Fault::OtherHost:
                // Port and path stay the same; only the host is written as localhost instead of
                // 127.0.0.1.
                record["url"] = "https://localhost:" + std::to_string(port) + "/bundles/" + name;
                break;
            default:
                break;
        }
        return {200, record.dump()};
    }

    // Caller holds the mutex.
    Json Record(const std::string& name, const Content& content) const {
        // Both sizes are the same number because Bundle serves the bytes just as they are stored.
        // The checksum is written as decimal text.
        const auto size = static_cast<std::int64_t>(content.bytes.size());
        return Json{{"dlc_name", name},
                    {"url", "https://127.0.0.1:" + std::to_string(port) + "/bundles/" + name},
                    {"content_type", "AssetBundle"},
                    {"content_id", content.contentId},
                    {"dlc_size", size},
                    {"raw_size", size},
                    {"integrity", std::to_string(content.crc)},
                    {"integrity_algorithm", "crc32"}};
    }

    // Turns %XX into its byte and leaves everything else alone, "+" included. The check for two
    // hexadecimal digits keeps std::stoi from throwing, and an incomplete sequence is kept as it
    // stands: "%41%4" gives "A%4".
    static std::string Unescape(std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    // The project, the token and the path's owner are checked in that order, before any object is
    // looked up, so a user asking for another user's path gets 403 whether or not the object
    // exists.
    Answer Storage(const httplib::Request& in, const std::string& project, bool upload) {
        if (project != options.gameProjectId) return Error(404, "unknown project");
        const std::string authorization = in.get_header_value("Authorization");
        static constexpr std::string_view bearer = "Bearer ";
        // A missing or shorter header fails this comparison too, so the substr below starts within
        // the text.
        if (authorization.compare(0, bearer.size(), bearer) != 0) return Error(401, "missing id token");
        if (!in.has_param("name")) return Error(400, "missing name");
        const std::string name = in.get_param_value("name");
        std::lock_guard lock(mutex);
        const auto owner = Owner(authorization.substr(bearer.size()));
        if (!owner || owner->first != options.gameProjectId) return Error(401, "invalid id token");
        if (!IsOwnObjectPath(name, owner->second)) return Error(403, "the object is not the user's");
        if (!upload) {
            const auto it = objects.find(name);
            if (it == objects.end()) return Error(404, "no such object");
            return {200, it->second.bytes,
                    it->second.contentType.empty() ? "application/octet-stream" : it->second.contentType};
        }
        // An upload replaces the whole object. Without the header the new one has no content type
        // and no custom metadata, whatever the old one had.
        Json change = Json::object();
        if (in.has_header("X-Object-Metadata")) {
            change = Json::parse(Unescape(in.get_header_value("X-Object-Metadata")), nullptr, false);
            if (change.is_discarded() || !change.is_object()) return Error(400, "the metadata is not a JSON object");
        }
        BackendStandIn::StoredObject object;
        object.bytes = in.body;
        if (const auto type = TextMember(change, "contentType")) object.contentType = *type;
        Json custom = Json::object();
        if (const auto it = change.find("customMetadata"); it != change.end()) {
            if (!it->is_object()) return Error(400, "customMetadata is not an object");
            // One value that is not a text refuses the whole upload. The map of objects is changed
            // only after this loop, so the previous object is still there then.
            for (const auto& [key, value] : it->items()) {
                if (!value.is_string()) return Error(400, "a custom metadata value is not a text");
                object.customMetadata.emplace_back(key, value.get<std::string>());
                custom[key] = value;
            }
        }
        // Size and type are taken now because the object is moved into the map before the answer
        // is built.
        const auto size = static_cast<std::int64_t>(object.bytes.size());
        const std::string contentType = object.contentType;
        objects[name] = std::move(object);
        return {200,
                Json{{"name", name}, {"contentType", contentType}, {"size", size}, {"customMetadata", custom}}.dump()};
    }

    // Asks for no token, unlike Metadata, whose record carries the address of this route.
    Answer Bundle(const std::string& file) {
        if (!IsValidContentName(file)) return Error(400, "invalid bundle name");
        std::lock_guard lock(mutex);
        const auto it = contents.find(file);
        if (it == contents.end()) return Error(404, "no such bundle");
        return {200, it->second.bytes, "application/octet-stream"};
    }
};

// Returns with the server listening, so Port and BaseUrl can be used at once. It throws when the
// certificate and key cannot be used or the port cannot be bound; the thread starts only after
// both checks, so a throw leaves none behind.
BackendStandIn::BackendStandIn(BackendStandInOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->server =
        std::make_unique<httplib::SSLServer>(impl_->options.certificate.c_str(), impl_->options.privateKey.c_str());
    if (!impl_->server->is_valid()) throw std::runtime_error("the stand-in cannot use its certificate and key");
    // The handlers and the thread hold this pointer, so the Impl has to outlive them; the
    // destructor joins the thread before it lets the Impl go.
    Impl* impl = impl_.get();
    auto handle = [impl](const httplib::Request& in, httplib::Response& out) { impl->Handle(in, out); };
    // One pattern takes every path, so unknown routes are recorded too and get the 404 from Route.
    impl_->server->Get(".*", handle);
    impl_->server->Post(".*", handle);
    if (impl_->options.port == 0) {
        // Port 0 lets the system choose. The call gives the chosen port, or -1 on failure, the
        // same mark the other branch sets.
        impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    } else {
        impl_->port = impl_->server->bind_to_port("127.0.0.1", impl_->options.port) ? impl_->options.port : -1;
    }
    if (impl_->port <= 0) throw std::runtime_error("the stand-in could not bind to 127.0.0.1");
    impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // stop() does nothing before the accept loop runs: wait for it.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // The deadline keeps a thread that does not get going from blocking the constructor for good.
    while (!impl_->server->is_running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters. Setting stopping and waking the waiters first lets stalled and trickling
// handlers return; then stop() ends the accept loop and join waits for the thread. Without the
// first step a stalled request would keep its handler waiting and the join would not end. The flag
// is set under the mutex so that no waiter misses it.
BackendStandIn::~BackendStandIn() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int BackendStandIn::Port() const { return impl_->port; }
std::string BackendStandIn::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(impl_->port); }
const BackendStandInOptions& BackendStandIn::Options() const { return impl_->options; }

// Affects requests that arrive later. One already under way keeps the fault it found, so removing
// a Stall does not free the requests waiting on it; ReleaseStalls does.
void BackendStandIn::SetFault(std::string routePrefix, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    if (fault == Fault::None)
        impl_->faults.erase(routePrefix);
    else
        impl_->faults[std::move(routePrefix)] = fault;
}

void BackendStandIn::ClearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}

void BackendStandIn::ReleaseStalls() {
    {
        std::lock_guard lock(impl_->mutex);
        // A count needs no reset, as a flag would: each waiter compares it with the number it saw
        // on arrival.
        ++impl_->releases;
    }
    impl_->wake.notify_all();
}

// Reads the file in binary mode, so the bytes served and their checksum match the file. An empty
// file gets as far as AddContentBytes and is refused there.
bool BackendStandIn::AddContent(const std::string& name, const std::filesystem::path& bundleFile, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(bundleFile, ec)) {
        error = "not a regular file: " + bundleFile.string();
        return false;
    }
    std::ifstream in(bundleFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read " + bundleFile.string();
        return false;
    }
    return AddContentBytes(name, bytes.str(), error);
}

// Adds the content or replaces the one of the same name. Hashing is done before the lock is taken,
// so a large bundle does not hold up requests.
bool BackendStandIn::AddContentBytes(const std::string& name, std::string bytes, std::string& error) {
    if (!IsValidContentName(name)) {
        error = "a content name is letters, digits, '_', '.' and '-' only: \"" + name + "\"";
        return false;
    }
    if (bytes.empty()) {
        error = "the content \"" + name + "\" is empty";
        return false;
    }
    Impl::Content content;
    content.crc = Engine::BundleReader::Crc32(bytes);
    content.contentId = ContentIdOf(bytes);
    // Comes after both sums, which still need the bytes.
    content.bytes = std::move(bytes);
    std::lock_guard lock(impl_->mutex);
    impl_->contents[name] = std::move(content);
    return true;
}

// Gives the record that a metadata request gets when no fault is set.
std::optional<std::string> BackendStandIn::ContentMetadata(const std::string& name) const {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->contents.find(name);
    if (it == impl_->contents.end()) return std::nullopt;
    return impl_->Record(name, it->second).dump();
}

// An empty prefix counts all requests. Stalled ones are counted as well, so a caller can wait for
// one to arrive before releasing it.
int BackendStandIn::RequestCount(std::string_view routePrefix) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(std::count_if(
        impl_->requests.begin(), impl_->requests.end(),
        [&](const RecordedRequest& r) { return r.path.compare(0, routePrefix.size(), routePrefix) == 0; }));
}

// Returns copies, in order of arrival, so the result can be read while more requests come in.
std::vector<RecordedRequest> BackendStandIn::Requests(std::string_view routePrefix) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> found;
    for (const auto& r : impl_->requests)
        if (r.path.compare(0, routePrefix.size(), routePrefix) == 0) found.push_back(r);
    return found;
}

// The second segment names the owner: "saves/u1/slot" and "saves/u1" belong to u1, "u1/slot" does
// not. Empty segments are refused, so a leading, trailing or doubled slash fails, and so do "."
// and ".." and a segment with a backslash or a NUL.
bool BackendStandIn::IsOwnObjectPath(std::string_view path, std::string_view userId) {
    if (userId.empty() || path.empty() || path.size() > 1024) return false;
    std::vector<std::string_view> segments;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // The length 2 is passed because the set of characters contains a NUL, where a plain C
        // string would end.
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
            return false;
        segments.push_back(segment);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return segments.size() >= 2 && segments[1] == userId;
}

std::optional<BackendStandIn::StoredObject> BackendStandIn::Object(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->objects.find(path);
    if (it == impl_->objects.end()) return std::nullopt;
    return it->second;
}

// Stores the object without the checks that Storage makes on an upload. The content type stays
// empty, so a download reports application/octet-stream.
void BackendStandIn::PutObject(const std::string& path, std::string bytes,
                               std::vector<std::pair<std::string, std::string>> customMetadata) {
    std::lock_guard lock(impl_->mutex);
    impl_->objects[path] = StoredObject{std::move(bytes), {}, std::move(customMetadata)};
}

void BackendStandIn::ExpireIdTokens() {
    std::lock_guard lock(impl_->mutex);
    // Moves each expiry one second into the past, so Owner refuses the tokens at once. Refresh
    // tokens stay good, and id tokens issued afterwards get their full lifetime.
    for (auto& [token, entry] : impl_->idTokens) entry.expiry = Clock::now() - std::chrono::seconds(1);
}

// Gives nothing for an expired token, just as the routes see it.
std::optional<std::pair<std::string, std::string>> BackendStandIn::IdTokenOwner(const std::string& idToken) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->Owner(idToken);
}

std::optional<std::string> BackendStandIn::PushToken(const std::string& gameUserId) const {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->pushTokens.find(gameUserId);
    if (it == impl_->pushTokens.end()) return std::nullopt;
    return it->second;
}

// Neither id is checked. A token for a project other than the two in the options can be made but
// not exchanged, because Identity answers 404 first.
std::string BackendStandIn::IssueCustomToken(const std::string& projectId, const std::string& userId) {
    std::lock_guard lock(impl_->mutex);
    return impl_->NewCustomToken(projectId, userId);
}

}  // namespace Tools
