#pragma once
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine::Testing {

// Collects the engine console's lines (the framework log echoes there too) and silences their
// stderr echo while it lives. Lines may come from any thread. Header-only, so only tests that
// link engine_core include it.
class LogCapture {
public:
    using Line = std::pair<Engine::LogType, std::string>;

    LogCapture() {
        Engine::Debug::SetEcho(false);
        token_ = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(type, text);
        });
    }
    ~LogCapture() {
        Engine::Debug::RemoveListener(token_);
        Engine::Debug::SetEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line so far, in order.
    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The texts of the lines of one type, in order.
    std::vector<std::string> Texts(Engine::LogType type) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const auto& [t, text] : lines_)
            if (t == type) texts.push_back(text);
        return texts;
    }
    // Lines containing `part`, of any type or of the one given.
    int Count(const std::string& part) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
            return line.second.find(part) != std::string::npos;
        }));
    }
    int Count(Engine::LogType type, const std::string& part) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
            return line.first == type && line.second.find(part) != std::string::npos;
        }));
    }
    bool Contains(const std::string& part) const { return Count(part) > 0; }
    bool Contains(Engine::LogType type, const std::string& part) const { return Count(type, part) > 0; }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return lines_.empty();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int token_ = 0;
};

}  // namespace Engine::Testing
