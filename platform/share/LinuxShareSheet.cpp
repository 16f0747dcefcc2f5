/*
 * Answers a share request before returning: it logs a warning, then calls the callback if one was
 * given.
 */
#include "platform/share/LinuxShareSheet.h"

#include "engine/core/Debug.h"

namespace Platform {

void LinuxShareSheet::Share(const std::string&, const std::vector<std::string>&, std::function<void(Result)> onResult) {
    Engine::Debug::LogWarning(NOT_AVAILABLE);
    if (onResult) onResult(Result::NotAvailable);
}

}  // namespace Platform
