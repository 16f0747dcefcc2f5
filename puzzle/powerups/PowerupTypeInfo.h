#pragma once
#include <map>
#include <string>

#include "persistence/dao/PowerupType.h"

namespace Quintara::Nonogram {

// The name of each powerup: the remote-configuration key is made from it and analytics send it.
struct PowerupTypeInfo {
    static const std::map<PowerupType, std::string>& Names() {
        static const std::map<PowerupType, std::string> names{
            {PowerupType::ScatterReveal, "ScatterReveal"},
            {PowerupType::RandomLine, "RandomLine"},
            {PowerupType::ChooseLine, "ChooseLine"},
            {PowerupType::ErrorScan, "ErrorScan"},
        };
        return names;
    }
};

}  // namespace Quintara::Nonogram
