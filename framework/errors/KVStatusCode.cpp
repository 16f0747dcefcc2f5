#include "framework/errors/KVStatusCode.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace KVKit {

std::string_view ToString(KVStatusCode code) {
    static constexpr std::array<std::string_view, 6> names{
        "UNDEFINED", "OK", "ERROR_NO_INTERNET", "ERROR_OPERATION", "OPERATION_CANCELLED", "FILE_NOT_FOUND"};
    auto index = static_cast<int>(code);
    if (index >= 0 && index < static_cast<int>(names.size())) return names[static_cast<size_t>(index)];
    // Unnamed values print as their number, like an enumeration without a matching name. The texts
    // are kept for the process so the returned view stays valid.
    static std::mutex mutex;
    static std::map<int, std::string> numbers;
    std::lock_guard lock(mutex);
    auto it = numbers.try_emplace(index, std::to_string(index)).first;
    return it->second;
}

}  // namespace KVKit
