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

// A throw-away self-signed certificate for 127.0.0.1, made with the openssl command.
bool MakeCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(HttpClientTlsTest, HttpsTrustsOnlyTheConfiguredAuthorities) {
    Testing::TempDir dir;
    const auto cert = dir / "cert.pem", key = dir / "key.pem", otherCert = dir / "other.pem";
    if (!MakeCertificate(cert, key) || !MakeCertificate(otherCert, dir / "other-key.pem"))
        GTEST_SKIP() << "the openssl command is not available";
    Testing::LoopbackServer server(Testing::LoopbackServer::TlsFiles{cert, key});
    server.Get("/hello", [](const Testing::LoopbackRequest&, Testing::LoopbackResponse& r) { r.body = "hi"; });

    struct Case {
        const char* name;
        std::filesystem::path caFile;  // empty: the system store, which does not know our certificate
        HttpErrorKind expected;
    };
    const std::vector<Case> cases = {
        {"own certificate trusted", cert, HttpErrorKind::None},
        {"system store", {}, HttpErrorKind::Other},
        {"another authority", otherCert, HttpErrorKind::Other},
        {"missing authority file", dir / "absent.pem", HttpErrorKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(request->Result().body, c.expected == HttpErrorKind::None ? "hi" : "");
    }
}

}  // namespace
}  // namespace Engine
