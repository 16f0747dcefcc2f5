/*
 * Only the exact text "1" turns it on; unset or "true" is off.
 */
#include "accounts/cloudsave/CloudSaveSwitch.h"

#include "framework/app/KVSettings.h"

namespace Quintara::Accounts {

bool CloudSaveSwitch::IsOn() { return KVKit::KVSettings::Get(SettingName).value_or("") == "1"; }

}  // namespace Quintara::Accounts
