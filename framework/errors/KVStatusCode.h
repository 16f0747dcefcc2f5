#pragma once
#include <string_view>

namespace KVKit {

// Outcome of a framework asynchronous operation; a rejected promise carries one in its KVException.
enum class KVStatusCode {
    UNDEFINED = 0,
    OK = 1,
    ERROR_NO_INTERNET = 2,
    ERROR_OPERATION = 3,
    OPERATION_CANCELLED = 4,
    FILE_NOT_FOUND = 5,
};

// The enumerator's name ("ERROR_OPERATION"); a value outside the list gives its number as text.
std::string_view ToString(KVStatusCode code);

}  // namespace KVKit
