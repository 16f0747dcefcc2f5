#pragma once
#include "framework/app/KVIdleModule.h"

namespace Quintara::Economy {

// The shop library's credit module until the credit store is built: ready at once, holds no
// credits and does nothing else.
class CreditManagerPlaceholder : public KVKit::KVIdleModule {};

}  // namespace Quintara::Economy
