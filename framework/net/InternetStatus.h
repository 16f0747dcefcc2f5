#pragma once

namespace KVKit {

// The device's connectivity as two values.
enum class InternetStatus { Online = 0, Offline = 1 };

}  // namespace KVKit
