/*
 * Checks which certificate authorities HttpClient accepts for HTTPS, using a loopback TLS server
 * with a freshly made certificate. The same request is repeated with different authority files,
 * and only the server's own certificate may lead to an answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/testsupport/LoopbackServer.h"
#include "engine/testsupport/TempDir.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;

using Testing::MakeCertificate;

TEST(HttpClientTlsTest, HttpsTrustsOnlyTheConfiguredAuthorities) {
    Testing::TempDir dir;
    const auto cert = dir / "cert.pem", key = dir / "key.pem", otherCert = dir / "other.pem";
    // The second certificate has its own key and is unrelated to the server's, so it stands for a
    // valid but wrong authority.
    if (!MakeCertificate(cert, key) || !MakeCertificate(otherCert, dir / "other-key.pem"))
        GTEST_SKIP() << "the openssl command is not available";
    Testing::LoopbackServer server(Testing::LoopbackServer::TlsFiles{cert, key});
    server.Get("/hello", [](const Testing::LoopbackRequest&, Testing::LoopbackResponse& r) { r.body = "hi"; });

    struct Case {
        const char* name;
        std::filesystem::path caFile;  // empty: the system store, which does not know our certificate
        HttpErrorKind expected;
    };
    // Certificate failures have no error kind of their own and arrive as Other. A missing file
    // must fail too, and not fall back to the system store.
    const std::vector<Case> cases = {
        {"own certificate trusted", cert, HttpErrorKind::None},
        {"system store", {}, HttpErrorKind::Other},
        {"another authority", otherCert, HttpErrorKind::Other},
        {"missing authority file", dir / "absent.pem", HttpErrorKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case keeps settings and connections of an earlier case from
        // affecting the result.
        HttpClient client;
        client.SetCaFile(c.caFile);
        auto request = std::make_shared<HttpRequest>(HttpMethod::Get, server.Url("/hello"));
        request->totalTimeout = 5s;
        client.Send(request);
        for (int frame = 0; frame < 3000 && !request->IsDone(); ++frame) {
            client.Update();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result().error, c.expected) << request->Result().errorMessage;
        // A failed handshake must leave no body behind.
        EXPECT_EQ(request->Result().body, c.expected == HttpErrorKind::None ? "hi" : "");
    }
}

}  // namespace
}  // namespace Engine
