#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/testsupport/Frames.h"
#include "framework/app/BuildConfig.h"
#include "framework/async/MainLoopDispatcher.h"
#include "framework/log/LogManagement.h"
#include "framework/testsupport/FrameFixture.h"

namespace Quintara::Accounts::Testing {

// A frame loop on the manual clock with the lifecycle manager (the timers), the main-loop
// dispatcher (the hops to the main thread) and the captured logs.
class AccountsFixture : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        mainThread = std::this_thread::get_id();
        // The shipped build configuration (a release build over the production backend).
        Engine::Resources::SetRoot(std::filesystem::path(QUINTARA_TEST_ASSETS) / "resources");
        KVKit::BuildConfig::ResetCache();
        Engine::GameObject::Create("MainLoopDispatcher")->AddComponent<KVKit::MainLoopDispatcher>();
    }

    void TearDown() override {
        KVKit::BuildConfig::ResetCache();
        Engine::Resources::SetRoot({});
        FrameFixture::TearDown();
    }

    // Frames of 1 ms of manual time, with real time for the other side to answer, until the
    // condition holds (at most about ten seconds).
    bool Until(const std::function<bool()>& condition, int maxFrames = 10000) {
        return Engine::Testing::RunUntilAnswered(runtime, condition, maxFrames, 0.001);
    }

    // Everything the framework log and the engine console received.
    std::string AllLogText() const {
        std::string text;
        for (const auto& r : KVKit::LogManagement::Records()) text += r.Source + " " + r.Message + "\n";
        for (const auto& [type, line] : console.Lines()) text += line + "\n";
        return text;
    }

    std::thread::id mainThread;
};

}  // namespace Quintara::Accounts::Testing
