/*
 * Decides which names are usable, testing length and characters before asking the engine's own
 * check.
 */
#include "content/config/ContentNames.h"

#include "engine/assets/BundleReader.h"

namespace Quintara::Content {

bool IsSafeBundleName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (const char c : name) {
        // Explicit ranges keep the test independent of the locale; bytes outside ASCII fail.
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '_' && c != '-') return false;
    }
    return Engine::BundleReader::IsValidBundleName(name);
}

}  // namespace Quintara::Content
