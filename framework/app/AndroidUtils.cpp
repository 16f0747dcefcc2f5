/*
 * Implements the Android accessors for a platform without Android: each one throws an error that
 * names the call.
 */
#include "framework/app/AndroidUtils.h"

#include <stdexcept>
#include <string>

namespace KVKit {
namespace {

// Being [[noreturn]] lets the callers below end without a return statement although they declare a
// result.
[[noreturn]] void Unavailable(const char* operation) {
    throw std::runtime_error(std::string("AndroidUtils.") + operation +
                             ": the Android platform is not available on this device");
}

}  // namespace

AndroidUtils::JavaObject AndroidUtils::GetCurrentActivity() { Unavailable("GetCurrentActivity"); }
AndroidUtils::JavaObject AndroidUtils::GetApplicationContext() { Unavailable("GetApplicationContext"); }
AndroidUtils::JavaObject AndroidUtils::GetIntentFromActivity(const JavaObject&) {
    Unavailable("GetIntentFromActivity");
}
AndroidUtils::JavaObject AndroidUtils::GetExtrasFromIntent(const JavaObject&) { Unavailable("GetExtrasFromIntent"); }

}  // namespace KVKit
