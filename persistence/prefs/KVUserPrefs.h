#pragma once
#include <string>

#include "persistence/files/KVObjectToDisk.h"

namespace Quintara::Persistence {

// One typed preference: the key, the value's JSON text and the full name of the value's type.
class KVUserPrefs : public KVObjectToDisk {
public:
    std::string objectFullNameType;

    static const TableInfo& Table();
    // "[KVUserPrefs] (<type>) <id>  = <data>"
    std::string ToString() const;
};

}  // namespace Quintara::Persistence
