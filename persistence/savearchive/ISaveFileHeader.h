#pragma once
#include <string>

#include "framework/time/DateTime.h"

namespace KVKit {

// What cloud save reads and sets on an archive header.
class ISaveFileHeader {
public:
    virtual ~ISaveFileHeader() = default;
    virtual DateTime GetUtcTimestamp() const = 0;
    virtual void SetUtcTimestamp(const DateTime& value) = 0;
    virtual std::string GetGameInformationText() const = 0;
    virtual void SetGameInformationText(const std::string& value) = 0;
};

}  // namespace KVKit
