#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace AnimTest {

// A fresh frame loop on the manual clock for every test.
struct RuntimeFixture : ::testing::Test {
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();

    // `frames` frames of `dt` seconds each.
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(dt);
    }
};

// Collects engine log lines (and silences the console echo) while it lives.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetEcho(false);
        token_ = Engine::Debug::AddListener(
            [this](Engine::LogType type, const std::string& text) { lines.emplace_back(type, text); });
    }
    ~LogCapture() {
        Engine::Debug::RemoveListener(token_);
        Engine::Debug::SetEcho(true);
    }
    bool Contains(Engine::LogType type, const std::string& part) const {
        for (const auto& [t, text] : lines)
            if (t == type && text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<Engine::LogType, std::string>> lines;

private:
    int token_ = 0;
};

}  // namespace AnimTest
