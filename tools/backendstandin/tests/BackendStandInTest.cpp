// The stand-in's game-services and content routes, seen from an HTTPS client.
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/Sha256.h"
#include "engine/testsupport/TempDir.h"
#include "tools/backendstandin/testsupport/StandInFixture.h"

namespace Tools {
namespace {

using Json = nlohmann::json;

// The length is passed because the text holds a NUL: 4 + 40 + 4 = 48 bytes. Built from the bare
// literal, the string would stop after 46 bytes and lose the NUL and the \xff behind it. Keep the
// number in step when editing the text.
const std::string kBundle = std::string("PK\x03\x04 a bundle's bytes, not all of them text \x01\x02\x00\xff", 48);

// Every test starts with one bundle, "pack-animals", already served and one game user already
// signed up, so a request that fails does so for the reason the test names.
class BackendStandInTest : public Testing::StandInFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines after it already use StandIn() and its
        // options.
        StandInFixture::SetUp();
        std::string error;
        // A failed ASSERT here leaves SetUp and keeps the test body from running, so the tests can
        // rely on the bundle and the token being there.
        ASSERT_TRUE(StandIn().AddContentBytes("pack-animals", kBundle, error)) << error;
        gameToken_ = SignUp(StandIn().Options().gameProjectId).second;
        ASSERT_FALSE(gameToken_.empty());
    }

    // The name goes into the path exactly as given, so a caller escapes it itself and can also
    // send a hostile form such as "%2E%2E%2F". Without a token the header is left out altogether,
    // which is not the same request as one with an empty header.
    httplib::Result Metadata(const std::string& escapedName, std::optional<std::string> token, int readTimeout = 10) {
        httplib::Headers headers{{"X-Veltro-Bundle-Id", "com.quintara.game"}};
        if (token) headers.emplace("x-veltro-game-user-id-token", *token);
        return Client(readTimeout)
            ->Get(("/dlc/v1/dlcs/" + escapedName + "/download?store=linux&scale-suffix=default").c_str(), headers);
    }

    std::string gameToken_;
};

TEST_F(BackendStandInTest, ContentMetadataDescribesTheBundleItServes) {
    const auto answer = Metadata("pack-animals", gameToken_);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const Json record = Json::parse(answer->body);
    EXPECT_EQ(record.at("dlc_name"), "pack-animals");
    EXPECT_EQ(record.at("url"), StandIn().BaseUrl() + "/bundles/pack-animals");
    EXPECT_FALSE(record.at("content_type").get<std::string>().empty());
    const std::string contentId = record.at("content_id");
    EXPECT_TRUE(std::regex_match(contentId, std::regex("[0-9a-f]{32}"))) << contentId;
    // The content id follows from the bytes alone: it is the first 32 of the 64 hex digits of
    // their SHA-256. Changing kBundle therefore changes the id, and no fixed value has to be kept
    // here.
    EXPECT_EQ(contentId, Engine::Sha256::Hex(Engine::Sha256::Hash(kBundle)).substr(0, 32));
    // Both sizes are the plain byte count, 48, because the bundle is served uncompressed, as the
    // body comparison below confirms.
    EXPECT_EQ(record.at("dlc_size"), kBundle.size());
    EXPECT_EQ(record.at("raw_size"), kBundle.size());
    // The checksum is zlib's CRC-32 started from 0, and the record carries it as a decimal string
    // rather than as a number or in hex.
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(kBundle.data()), static_cast<uInt>(kBundle.size()));
    EXPECT_EQ(record.at("integrity"), std::to_string(crc));
    EXPECT_EQ(record.at("integrity_algorithm"), "crc32");

    const auto bytes = Client()->Get("/bundles/pack-animals");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->status, 200);
    EXPECT_EQ(bytes->body, kBundle);
    // Requests are counted by the start of their path, so one metadata request and one download
    // give 1 each. The sign-up made in SetUp lies under neither prefix.
    EXPECT_EQ(StandIn().RequestCount("/dlc/"), 1);
    EXPECT_EQ(StandIn().RequestCount("/bundles/"), 1);
    EXPECT_EQ(StandIn().Requests("/dlc/").at(0).query, "store=linux&scale-suffix=default");
}

TEST_F(BackendStandInTest, ContentNeedsAGameUserTokenAndAKnownName) {
    // This token is valid, but for the cross-app project, which tells a check of the project from
    // a check that the token merely exists.
    const auto crossApp = SignUp(StandIn().Options().crossAppProjectId).second;
    struct Case {
        const char* name;
        std::string escapedName;
        std::optional<std::string> token;
        int status;
    } cases[] = {
        {"no token", "pack-animals", std::nullopt, 401},
        {"an unknown token", "pack-animals", "it-unknown", 401},
        {"a cross-app user's token", "pack-animals", crossApp, 401},
        {"unknown content", "pack-birds", gameToken_, 404},
        {"an escaped path", "%2E%2E%2Fpack-animals", gameToken_, 404},
    };
    // The first three cases ask for a known name, so the 401 can only come from the token. The
    // last two carry a good token, so the 404 can only come from the name; "%2E%2E%2Fpack-animals"
    // is "../pack-animals" once decoded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = Metadata(c.escapedName, c.token);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // With exceptions switched off, a body that is not JSON parses to a discarded value, for
        // which contains() is false. The check then fails with the body printed instead of
        // throwing out of the test.
        EXPECT_TRUE(Json::parse(answer->body, nullptr, false).contains("error")) << answer->body;
    }
    // This has to follow the loop, because the 404 cases need gameToken_ to be accepted still. The
    // same request succeeds in other tests, so only the expiry explains the 401.
    StandIn().ExpireIdTokens();
    EXPECT_EQ(Metadata("pack-animals", gameToken_)->status, 401);
}

TEST_F(BackendStandInTest, BundleNamesNeverLeaveTheContentServed) {
    Engine::Testing::TempDir files;
    { std::ofstream(files / "secret") << "not content"; }
    // The list mixes plain and percent-encoded dots, an encoded slash, an encoded space, a
    // well-formed but unknown name and no name at all.
    for (const char* path : {"/bundles/..", "/bundles/%2E%2E", "/bundles/..%2Fsecret", "/bundles/pack%20animals",
                             "/bundles/pack-birds", "/bundles/"}) {
        SCOPED_TRACE(path);
        const auto answer = Client()->Get(path);
        ASSERT_TRUE(answer);
        // Either status is a refusal: a malformed path may be turned down as a bad request or
        // simply not found.
        EXPECT_TRUE(answer->status == 400 || answer->status == 404) << answer->status;
        EXPECT_EQ(answer->body.find("not content"), std::string::npos);
    }
    std::string error;
    // The same rule holds on the way in: separators of both kinds, an empty name, dots alone and a
    // space are refused when content is added, so such a name never becomes a route.
    for (const char* name : {"../x", "a/b", "", "..", "pack animals", "x\\y"}) {
        EXPECT_FALSE(StandIn().AddContentBytes(name, "bytes", error)) << name;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(StandIn().AddContent("pack-missing", files / "absent", error));
    // Added under an acceptable name, the file that served as the secret is delivered. What a
    // client can fetch depends on what was added, not on the file's own name.
    ASSERT_TRUE(StandIn().AddContent("pack-file", files / "secret", error)) << error;
    EXPECT_EQ(Client()->Get("/bundles/pack-file")->body, "not content");
}

TEST_F(BackendStandInTest, EachContentFaultChangesOnlyWhatItNames) {
    const Json clean = Json::parse(*StandIn().ContentMetadata("pack-animals"));
    struct Case {
        Fault fault;
        const char* field;  // the one member that differs
        // Comparing for a difference alone would let a garbled value pass. This also checks that
        // the wrong value is still well formed, so that a client has to notice the mismatch and
        // not just a broken format.
        std::function<void(const Json&)> check;
    } cases[] = {
        {Fault::WrongCrc, "integrity",
         [&](const Json& v) { EXPECT_TRUE(std::regex_match(v.get<std::string>(), std::regex("[0-9]+"))); }},
        {Fault::ChangedContentId, "content_id",
         [&](const Json& v) { EXPECT_TRUE(std::regex_match(v.get<std::string>(), std::regex("[0-9a-f]{32}"))); }},
        {Fault::HostileName, "dlc_name", [&](const Json& v) { EXPECT_EQ(v, "../x"); }},
        {Fault::OtherHost, "url",
         [&](const Json& v) {
             // rfind with position 0 can match only at the start, so this is a "starts with" test:
             // the address stays HTTPS while its host changes.
             EXPECT_EQ(v.get<std::string>().rfind("https://", 0), 0u);
             EXPECT_EQ(v.get<std::string>().find("https://127.0.0.1"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Setting a fault replaces the one of the case before. If they piled up, the second case
        // would already find two members changed.
        StandIn().SetFault("/dlc/", c.fault);
        const auto answer = Metadata("pack-animals", gameToken_);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        const Json record = Json::parse(answer->body);
        for (const auto& [key, value] : clean.items()) {
            if (key == c.field) {
                EXPECT_NE(record.at(key), value);
                c.check(record.at(key));
            } else {
                EXPECT_EQ(record.at(key), value) << key;
            }
        }
        // Bundles are another route: the fault stays with the metadata.
        EXPECT_EQ(Client()->Get("/bundles/pack-animals")->body, kBundle);
    }
    StandIn().SetFault("/dlc/", Fault::None);
    EXPECT_EQ(Json::parse(Metadata("pack-animals", gameToken_)->body), clean);
}

TEST_F(BackendStandInTest, TransportFaultsAnswerAsTheyPromise) {
    // The first element spells out std::pair because the element type is deduced from it; the
    // braces after it could not be deduced by themselves.
    for (auto [fault, status] : {std::pair{Fault::Status401, 401}, {Fault::Status404, 404}, {Fault::Status500, 500}}) {
        StandIn().SetFault("/dlc/", fault);
        const auto answer = Metadata("pack-animals", gameToken_);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, status);
    }
    StandIn().SetFault("/dlc/", Fault::None);

    StandIn().SetFault("/bundles/", Fault::TruncatedBody);
    // A body cut short has to surface as a failed request, not as a success with fewer bytes.
    EXPECT_FALSE(Client()->Get("/bundles/pack-animals"));

    StandIn().SetFault("/bundles/", Fault::SlowBody);
    const auto start = std::chrono::steady_clock::now();
    const auto slow = Client()->Get("/bundles/pack-animals");
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, kBundle);
    // Only a lower bound is checked, so a busy machine cannot fail the test. The body above must
    // still be complete, which separates slow from truncated.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // A stall outlasts the client's limit; released, the next request is answered again.
    StandIn().SetFault("/dlc/", Fault::Stall);
    // The read limit of one second keeps the wait short; with the default of 10 the test would sit
    // through ten.
    EXPECT_FALSE(Metadata("pack-animals", gameToken_, 1));
    StandIn().ReleaseStalls();
    // Released stalls alone would not do, as the fault would hold the next request too. This also
    // drops the SlowBody still set on the bundles.
    StandIn().ClearFaults();
    EXPECT_EQ(Metadata("pack-animals", gameToken_)->status, 200);
}

TEST_F(BackendStandInTest, GameLoginLinksTheSocialUserToOneGameUser) {
    auto client = Client();
    const auto [gameUid, gameToken] = SignUp(StandIn().Options().gameProjectId);
    // Before the first login the lookup is an empty object, not an error, so the entry found later
    // must come from the game login.
    EXPECT_EQ(Json::parse(client->Get("/auth/v3/users?fb_ids=alice")->body), Json::object());

    // Two refusals come first: a token without the "social-token:" prefix, then a well-formed one
    // sent to another provider's route.
    EXPECT_EQ(client->Post("/auth/v3/users/actions/facebook/login", R"({"token":"alice"})", "application/json")->status,
              401);
    EXPECT_EQ(
        client->Post("/auth/v3/users/actions/apple/login", R"({"token":"social-token:alice"})", "application/json")
            ->status,
        401);
    const auto login =
        client->Post("/auth/v3/users/actions/facebook/login", R"({"token":"social-token:alice"})", "application/json");
    ASSERT_EQ(login->status, 200);
    const std::string custom = Json::parse(login->body).at("token");

    // The cross-app user signs in with the custom token, once.
    const std::string crossProject = StandIn().Options().crossAppProjectId;
    const httplib::Headers key{{"X-Api-Key", "key"}};
    const std::string signInPath = "/identity/v1/projects/" + crossProject + "/signin-custom-token";
    const std::string body = Json{{"token", custom}}.dump();
    // The custom token belongs to the cross-app project, so the game project refuses it. The
    // sign-in below succeeds with the same token, which shows that a refusal does not use it up.
    EXPECT_EQ(
        client
            ->Post(("/identity/v1/projects/" + StandIn().Options().gameProjectId + "/signin-custom-token").c_str(), key,
                   body, "application/json")
            ->status,
        401);
    const auto server = client->Post(signInPath.c_str(), key, body, "application/json");
    ASSERT_EQ(server->status, 200);
    EXPECT_EQ(client->Post(signInPath.c_str(), key, body, "application/json")->status, 401);
    const Json serverUser = Json::parse(server->body);
    EXPECT_FALSE(serverUser.at("anonymous").get<bool>());
    const std::string serverUid = serverUser.at("uid");
    const std::string gameLogin = "/auth/v3/users/" + serverUid + "/actions/game-login";

    EXPECT_EQ(client->Post(gameLogin.c_str(), "{}", "application/json")->status, 401);
    // The game user's token is valid but stands in the cross-app header, so it has the wrong
    // project for that place and is refused like a missing one.
    EXPECT_EQ(
        client->Post(gameLogin.c_str(), {{"X-Veltro-Cross-App-User-Id-Token", gameToken}}, "{}", "application/json")
            ->status,
        401);
    // The cross-app token proves who logs in, and the game token names the existing game user to
    // link, which is why the answer carries gameUid and not a new id.
    const httplib::Headers both{{"X-Veltro-Cross-App-User-Id-Token", serverUser.at("id_token")},
                                {"X-Veltro-Game-User-Id-Token", gameToken}};
    const auto linked = client->Post(gameLogin.c_str(), both, "{}", "application/json");
    ASSERT_EQ(linked->status, 200);
    const Json answer = Json::parse(linked->body);
    EXPECT_TRUE(answer.contains("save"));
    EXPECT_EQ(answer.at("game_user_id"), gameUid);
    const std::string gameCustom = answer.at("token");
    EXPECT_EQ(Json::parse(client->Get("/auth/v3/users?fb_ids=alice")->body), (Json{{"alice", {{"gameId", gameUid}}}}));

    // A later login of the same social user, without the game token, keeps that game user.
    const auto again = client->Post(
        gameLogin.c_str(), {{"X-Veltro-Cross-App-User-Id-Token", serverUser.at("id_token")}}, "{}", "application/json");
    EXPECT_EQ(Json::parse(again->body).at("game_user_id"), gameUid);
    // The game login's own custom token closes the circle: used in the game project, it signs in
    // as the very user that was linked.
    const auto game =
        client->Post(("/identity/v1/projects/" + StandIn().Options().gameProjectId + "/signin-custom-token").c_str(),
                     key, Json{{"token", gameCustom}}.dump(), "application/json");
    ASSERT_EQ(game->status, 200);
    EXPECT_EQ(Json::parse(game->body).at("uid"), gameUid);
}

}  // namespace
}  // namespace Tools
