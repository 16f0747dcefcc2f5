#pragma once
#include <gtest/gtest.h>

#include "engine/testsupport/LogCapture.h"
#include "framework/log/LogManagement.h"

// Captures the engine console quietly; the framework log starts fresh for every test (the test
// main's reset hooks put it back after each one, framework/testsupport/FrameworkResets.cpp).
class LogFixture : public testing::Test {
protected:
    void TearDown() override {
        // Before the fixture's members go: a shipper set by the test may hold on to them.
        KVKit::LogManagement::SetRemoteShipper(nullptr);
    }

    static KVKit::Log LastRecord() {
        auto records = KVKit::LogManagement::Records();
        EXPECT_FALSE(records.empty());
        return records.empty() ? KVKit::Log{} : records.back();
    }

    Engine::Testing::LogCapture console;
};
