#pragma once
#include <string>

#include "persistence/files/KVObjectToDisk.h"

namespace KVKit {

// One typed preference: the key, the value's JSON text and the full name of the value's type.
class KVUserPrefs : public KVObjectToDisk {
public:
    std::string objectFullNameType;

    static const Quintara::Persistence::TableInfo& Table();
    // "[KVUserPrefs] (<type>) <id>  = <data>"
    std::string ToString() const;
};

}  // namespace KVKit
