#pragma once
#include <memory>

#include "platform/AndroidJavaObject.h"

namespace KVKit {

// Access to the Android activity behind the engine. Only Android has one: on this platform every
// call throws std::runtime_error.
class AndroidUtils {
public:
    using JavaObject = std::shared_ptr<Platform::AndroidJavaObject>;

    static JavaObject GetCurrentActivity();
    static JavaObject GetApplicationContext();
    static JavaObject GetIntentFromActivity(const JavaObject& activity);
    static JavaObject GetExtrasFromIntent(const JavaObject& intent);
};

}  // namespace KVKit
