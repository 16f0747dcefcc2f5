#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Engine::Testing {

// Collects engine log lines (and silences the stderr echo) while it lives. Header-only, so only
// tests that link engine_core include it.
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
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(Engine::LogType type, const std::string& part) const {
        for (const auto& [t, text] : lines)
            if (t == type && text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<Engine::LogType, std::string>> lines;

private:
    int token_ = 0;
};

}  // namespace Engine::Testing
