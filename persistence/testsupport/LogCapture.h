/*
 * Captures log messages for tests to search. The constructor turns the console echo off and
 * registers a listener that appends each message with its type; the queries and Clear work on that
 * list under one mutex, so messages may arrive from another thread.
 */
#pragma once
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Quintara::Persistence::Testing {

// Records every engine-console message (the framework log echoes there too) while it lives.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetEcho(false);
        token_ = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& message) {
            std::lock_guard lock(mutex_);
            entries_.push_back({type, message});
        });
    }
    ~LogCapture() {
        // The listener holds a bare this, so it is removed before the members it writes to are
        // destroyed.
        Engine::Debug::RemoveListener(token_);
        Engine::Debug::SetEcho(true);
    }

    bool Contains(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.second.find(text) != std::string::npos; });
    }
    // Counts messages that contain the text, not occurrences: one message with it twice adds 1.
    int Count(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                              [&](const auto& e) { return e.second.find(text) != std::string::npos; }));
    }
    bool HasType(Engine::LogType type, const std::string& text) const {
        std::lock_guard lock(mutex_);
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == type && e.second.find(text) != std::string::npos; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Engine::LogType, std::string>> entries_;
    int token_ = 0;
};

}  // namespace Quintara::Persistence::Testing
