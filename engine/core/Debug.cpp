/*
 * Sends every log message to stderr and to the registered listeners. The four Log calls differ
 * only in the type they hand to Write, which takes its settings from one mutex-guarded state and
 * then delivers with the mutex released. Listeners are identified by the integer token they got
 * when added.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextToken = 1;
    bool echo = true;
};

// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "warning: ";
        case LogType::Error:
            return "error: ";
        case LogType::Exception:
            return "exception: ";
        default:
            return "";
    }
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(std::string_view message) { Write(LogType::Exception, message); }

void Debug::Write(LogType type, std::string_view message) {
    std::vector<Listener> listeners;
    bool echo;
    {
        std::lock_guard lock(State().mutex);
        echo = State().echo;
        // Copies the functions, so a listener removed by another thread just after this may still
        // get this one message.
        for (auto& entry : State().listeners) listeners.push_back(entry.second);
    }
    // The precision bounds the print, because a string_view need not end in a null character.
    if (echo) std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    std::string text(message);
    // Listeners run outside the lock so that one may log or unsubscribe.
    for (auto& listener : listeners) listener(type, text);
}

int Debug::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int token = State().nextToken++;
    State().listeners.emplace_back(token, std::move(listener));
    return token;
}

void Debug::RemoveListener(int token) {
    std::lock_guard lock(State().mutex);
    auto& list = State().listeners;
    // An unknown or already removed token matches nothing and changes nothing.
    std::erase_if(list, [token](const auto& entry) { return entry.first == token; });
}

void Debug::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

}  // namespace Engine
