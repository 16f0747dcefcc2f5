#pragma once
#include <functional>

namespace Quintara::Persistence {

// Handlers the framework's start-up arguments may put in place of its own archive handlers.
class ISaveArchiveEvents {
public:
    virtual ~ISaveArchiveEvents() = default;
    virtual std::function<void()> GetArchiveStarting() const = 0;
    virtual void SetArchiveStarting(std::function<void()> handler) = 0;
    virtual std::function<void()> GetSaveRestoring() const = 0;
    virtual void SetSaveRestoring(std::function<void()> handler) = 0;
    virtual std::function<void()> GetSaveRestored() const = 0;
    virtual void SetSaveRestored(std::function<void()> handler) = 0;
};

}  // namespace Quintara::Persistence
