/*
 * Keeps a plain tally that grows by one with AddTry and goes back to zero with Reset; each
 * operation, reading included, also writes a log line.
 */
#include "accounts/login/UserIdTriesCount.h"

#include <string>

#include "engine/core/Debug.h"

namespace Quintara::Login {

int UserIdTriesCount::GetTries() {
    Engine::Debug::Log("[UserIdTriesCount] Current tries: " + std::to_string(tries) + ".");
    return tries;
}

void UserIdTriesCount::AddTry() {
    tries += 1;
    Engine::Debug::Log("[UserIdTriesCount] Added try. Current: " + std::to_string(tries) + ".");
}

void UserIdTriesCount::Reset() {
    Engine::Debug::Log("[UserIdTriesCount] Resetting tries.");
    tries = 0;
}

}  // namespace Quintara::Login
