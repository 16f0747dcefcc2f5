#pragma once
#include <string>

#include "framework/time/DateTime.h"

namespace Quintara::Persistence {

// What cloud save reads and sets on an archive header.
class ISaveFileHeader {
public:
    virtual ~ISaveFileHeader() = default;
    virtual KVKit::DateTime GetUtcTimestamp() const = 0;
    virtual void SetUtcTimestamp(const KVKit::DateTime& value) = 0;
    virtual std::string GetGameInformationText() const = 0;
    virtual void SetGameInformationText(const std::string& value) = 0;
};

}  // namespace Quintara::Persistence
