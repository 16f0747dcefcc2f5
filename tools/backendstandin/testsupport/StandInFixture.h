/*
 * Starts a local HTTPS backend for each test and hands out clients that verify its certificate.
 * SetUp writes a certificate into the fixture's temporary folder and builds the server from it.
 * Client then combines the server's port with that same certificate file, so it works only after
 * SetUp has succeeded.
 */
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/testsupport/TempDir.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace Tools::Testing {

// A stand-in on a fresh throw-away certificate, and an HTTPS client that trusts only it.
class StandInFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failed assertion returns from SetUp with standIn_ still null; GoogleTest then skips
        // the test body, so StandIn() is not reached with a null pointer.
        ASSERT_TRUE(MakeTestCertificate(certFolder_.Path(), certificate_, error)) << error;
        BackendStandInOptions options;
        options.certificate = certificate_.certificate;
        options.privateKey = certificate_.privateKey;
        standIn_ = std::make_unique<BackendStandIn>(options);
    }

    BackendStandIn& StandIn() { return *standIn_; }
    const TestCertificate& Certificate() const { return certificate_; }

    std::unique_ptr<httplib::SSLClient> Client(int readTimeoutSeconds = 10) {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", standIn_->Port());
        // The server's own certificate serves as the CA file; without it the verification switched
        // on below would have no root to accept it by.
        client->set_ca_cert_path(certificate_.certificate.c_str());
        client->enable_server_certificate_verification(true);
        client->set_read_timeout(readTimeoutSeconds, 0);
        return client;
    }

    // A new anonymous user of the project: its uid and id token.
    std::pair<std::string, std::string> SignUp(const std::string& projectId) {
        auto answer = Client()->Post(("/identity/v1/projects/" + projectId + "/signup-anonymous").c_str(),
                                     httplib::Headers{{"X-Api-Key", "key"}}, "{}", "application/json");
        // No answer (a transport failure) and any status but 200 both give two empty strings, so
        // callers must check for an empty uid.
        if (!answer || answer->status != 200) return {};
        const auto body = nlohmann::json::parse(answer->body);
        return {body.at("uid").get<std::string>(), body.at("id_token").get<std::string>()};
    }

private:
    // Declared before standIn_, hence destroyed after it: the certificate folder outlives the
    // server that was given its files.
    Engine::Testing::TempDir certFolder_;
    TestCertificate certificate_;
    std::unique_ptr<BackendStandIn> standIn_;
};

}  // namespace Tools::Testing
