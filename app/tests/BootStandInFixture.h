/*
 * Each test gets its own certificate and server. SetUp makes the certificate first because the
 * server's options need its files, then publishes the server's URL and that certificate through
 * Set. Set notes each name, which is how TearDown knows what to unset. A derived fixture with its
 * own SetUp must call this one before it boots the game.
 */
#pragma once
// A test that boots the game against the loopback stand-in of the backends, reached through the
// settings the README names (set in the environment for the test, cleared after it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/testsupport/TempDir.h"
#include "framework/net/BackendSettings.h"
#include "framework/net/WebRequests.h"
#include "tools/backendstandin/BackendStandIn.h"
#include "tools/backendstandin/TestCertificate.h"

namespace BootHarness {

class BootStandInFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failure here leaves SetUp early; GoogleTest then skips the test body but still runs
        // TearDown, which copes with a null standIn and an empty list.
        ASSERT_TRUE(Tools::MakeTestCertificate(certs.Path(), certificate, error)) << error;
        Tools::BackendStandInOptions options;
        options.certificate = certificate.certificate;
        options.privateKey = certificate.privateKey;
        standIn = std::make_unique<Tools::BackendStandIn>(options);
        Set(KVKit::WebRequests::DevServerUrlSetting, standIn->BaseUrl());
        Set(KVKit::WebRequests::ProdServerUrlSetting, standIn->BaseUrl());
        Set(KVKit::BackendSettings::HostedBackendUrlSetting, standIn->BaseUrl());
        // The server's own certificate doubles as the CA file.
        Set(KVKit::BackendSettings::CaFileSetting, certificate.certificate.string());
        Set(KVKit::BackendSettings::GameProjectIdSetting, "quintara-game");
        Set(KVKit::BackendSettings::GameApiKeySetting, "game-key");
        for (bool dev : {true, false}) {
            Set(KVKit::BackendSettings::CrossAppSetting(dev, true, "PROJECT_ID"), "quintara-crossapp");
            Set(KVKit::BackendSettings::CrossAppSetting(dev, true, "API_KEY"), "cross-key");
        }
    }
    void TearDown() override {
        for (const auto& name : set) unsetenv(name.c_str());
        standIn.reset();
    }
    void Set(const std::string& name, const std::string& value) {
        // The 1 makes setenv replace a value already in the environment.
        setenv(name.c_str(), value.c_str(), 1);
        set.push_back(name);
    }

    Engine::Testing::TempDir certs;
    Tools::TestCertificate certificate;
    std::unique_ptr<Tools::BackendStandIn> standIn;
    std::vector<std::string> set;
};

}  // namespace BootHarness
