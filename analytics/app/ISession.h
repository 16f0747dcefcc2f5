#pragma once
#include "framework/util/Event.h"

namespace KVKit {

// The app session: SessionStart is raised at the start of every session.
class ISession {
public:
    virtual ~ISession() = default;
    virtual Event<>& SessionStart() = 0;
};

}  // namespace KVKit
