#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "framework/log/KVDebug.h"
#include "framework/log/LogConfig.h"
#include "framework/log/LogManagement.h"

// Gives each test a fresh framework log and captures the engine console quietly.
class LogFixture : public testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetEcho(false);
        // A start-up run by an earlier test may have left the engine log connected.
        KVKit::KVDebug::UnregisterLogHandler();
        KVKit::LogConfig::ResetToDefaults();
        KVKit::LogManagement::DestroyHistory();
        KVKit::LogManagement::SetRemoteShipper(nullptr);
        token_ = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& text) {
            std::lock_guard lock(consoleMutex_);  // engine messages may come from other threads
            console.emplace_back(type, text);
        });
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(token_);
        KVKit::KVDebug::UnregisterLogHandler();
        KVKit::LogManagement::SetRemoteShipper(nullptr);
        KVKit::LogConfig::ResetToDefaults();
        KVKit::LogManagement::DestroyHistory();
        Engine::Debug::SetEcho(true);
    }

    static KVKit::Log LastRecord() {
        auto records = KVKit::LogManagement::Records();
        EXPECT_FALSE(records.empty());
        return records.empty() ? KVKit::Log{} : records.back();
    }

    std::vector<std::pair<Engine::LogType, std::string>> console;

private:
    int token_ = 0;
    std::mutex consoleMutex_;
};
