#pragma once
#include <exception>
#include <functional>

namespace KVKit {

// What happens to a promise rejection that no handler ever saw: by default it is logged at Error
// as "[KVApp] Unhandled promise exception:", a line break and the error.
class UnhandledRejections {
public:
    using Handler = std::function<void(std::exception_ptr)>;

    // An empty handler restores the default.
    static void SetHandler(Handler handler);
    // Never throws: a failing handler is ignored, since this runs while a promise is released.
    static void Report(std::exception_ptr error) noexcept;
    static void LogDefault(std::exception_ptr error);
};

}  // namespace KVKit
