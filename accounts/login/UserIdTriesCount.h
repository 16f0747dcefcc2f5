#pragma once
#include "framework/app/KVSingleton.h"

namespace Quintara::Login {

// The attempts to read a non-empty game user id, counted for the whole run of the app.
class UserIdTriesCount : public KVKit::KVSingleton<UserIdTriesCount> {
public:
    int GetTries();
    void AddTry();
    void Reset();

private:
    int tries = 0;
};

}  // namespace Quintara::Login
