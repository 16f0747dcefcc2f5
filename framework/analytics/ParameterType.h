#pragma once

namespace KVKit {

enum class ParameterType { STRING = 0, DOUBLE = 1 };

}  // namespace KVKit
