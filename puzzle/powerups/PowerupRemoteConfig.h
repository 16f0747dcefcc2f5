/*
 * Holds a powerup's remote record and declares the reader that parses it.
 */
#pragma once
#include <optional>
#include <string>

#include "framework/remoteconfig/IRemoteConfig.h"

namespace Quintara::Nonogram {

// A powerup's remote record, under "{name}RemoteConfig".
struct PowerupRemoteConfig {
    int StarsToUnlock = 0;
    int Price = 0;
};

}  // namespace Quintara::Nonogram

// Has to be visible wherever this record is read, or the primary template would be chosen.
template <>
struct KVKit::RemoteConfigRecordReader<Quintara::Nonogram::PowerupRemoteConfig> {
    static std::optional<Quintara::Nonogram::PowerupRemoteConfig> Read(const std::string& text);
};
