/*
 * Downloads pictures through a real HTTP client from a loopback server and checks that
 * KVSocialUser answers with a sprite for a valid picture and with null otherwise. The client makes
 * progress only when it is updated, so Fetch pumps it until the callback runs. SetUp installs the
 * client in WebRequests, and each test drops both references to it before its own local server is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "accounts/KVSocialUser.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Sprite.h"
#include "framework/net/WebRequests.h"

namespace Quintara::Accounts {
namespace {

using Engine::Testing::LoopbackRequest;
using Engine::Testing::LoopbackResponse;
using Engine::Testing::LoopbackServer;

// A 3 x 2 picture: red bottom-left pixel, the rest blue (0xAARRGGBB rows, top first).
std::string PngBytes() {
    Engine::Testing::TempDir dir;
    // The fourth value is the red one: with rows of three it starts the second row, which is the
    // bottom left pixel.
    Engine::PixelBuffer frame{3, 2, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}};
    std::string error;
    EXPECT_TRUE(Engine::Screenshot::SavePng(frame, dir / "p.png", &error)) << error;
    std::ifstream in(dir / "p.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class KVSocialUserPictureTest : public ::testing::Test {
protected:
    void SetUp() override { KVKit::WebRequests::SetHttpClient(client); }
    void TearDown() override { KVKit::WebRequests::SetHttpClient(nullptr); }

    // The sprite the callback received for this address (drives the client until it answers).
    std::shared_ptr<Engine::Sprite> Fetch(const std::string& url) {
        // Null is a valid answer here, so the outer optional is what tells "answered with no
        // sprite" from "not answered yet".
        std::optional<std::shared_ptr<Engine::Sprite>> answer;
        // The user object is a temporary that is gone after this statement, so the download has to
        // finish without it.
        KVSocialUser("fb-1", url, "Ana").FetchPictureTexture([&](std::shared_ptr<Engine::Sprite> s) { answer = s; });
        // With 1 ms of sleep per turn this waits about ten seconds or a little more, so a lost
        // callback fails the test instead of hanging it.
        for (int i = 0; i < 10000 && !answer; ++i) {
            client->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(answer.has_value()) << "the callback is always called: " << url;
        return answer.value_or(nullptr);
    }

    std::shared_ptr<Engine::HttpClient> client = std::make_shared<Engine::HttpClient>();
};

TEST_F(KVSocialUserPictureTest, TheWholePictureBecomesASpriteOfOnePixelPerUnit) {
    LoopbackServer server;
    const std::string png = PngBytes();
    server.Get("/me.png", [png](const LoopbackRequest&, LoopbackResponse& r) {
        r.body = png;
        r.contentType = "image/png";
    });
    const auto sprite = Fetch(server.Url("/me.png"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 3, 2));
    EXPECT_EQ(sprite->pixelsPerUnit(), 1.0f);
    ASSERT_TRUE(sprite->GetTexture());
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 0), Engine::Color(1, 0, 0, 1)) << "pixel (0, 0) is bottom left";
    // Pixel (2, 1) is top right. Together with the red (0, 0) it rules out a vertical flip, which
    // would move red to (0, 1).
    EXPECT_EQ(sprite->GetTexture()->GetPixel(2, 1), Engine::Color(0, 0, 1, 1));
    client.reset();
    KVKit::WebRequests::SetHttpClient(nullptr);
}

TEST_F(KVSocialUserPictureTest, FailedDownloadsAndNonPicturesGiveNone) {
    LoopbackServer server;
    const std::string png = PngBytes();
    server.Get("/missing.png", [png](const LoopbackRequest&, LoopbackResponse& r) {
        r.status = 404;
        r.body = png;  // an error page is not taken for the picture even when it decodes
    });
    server.Get("/page", [](const LoopbackRequest&, LoopbackResponse& r) { r.body = "<html>not a picture</html>"; });
    // Twenty bytes keep the 8-byte PNG signature but end inside the header chunk, so the data
    // looks like a PNG at first and still cannot be decoded.
    server.Get("/cut.png", [png](const LoopbackRequest&, LoopbackResponse& r) { r.body = png.substr(0, 20); });
    std::string closed;
    {
        // This server ends with the block, which leaves an address where nobody listens.
        LoopbackServer gone;
        closed = gone.Url("/me.png");
    }
    Engine::Testing::TempDir dir;
    std::ofstream(dir / "local.png", std::ios::binary) << png;
    // The file address points at a picture that would decode, so its null answer shows that local
    // files are refused.
    for (const std::string& url : {server.Url("/missing.png"), server.Url("/page"), server.Url("/cut.png"), closed,
                                   "file://" + (dir / "local.png").string(), std::string()}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Fetch(url), nullptr);
    }
    client.reset();
    KVKit::WebRequests::SetHttpClient(nullptr);
}

}  // namespace
}  // namespace Quintara::Accounts
