/*
 * Turns a save into bytes and back; Encode takes the save by non-const reference, so an
 * implementation may change it.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Persistence {

class ISaveFileEncoder {
public:
    virtual ~ISaveFileEncoder() = default;
    virtual std::vector<uint8_t> Encode(SaveFile& saveFile) = 0;
    virtual SaveFile Decode(const std::vector<uint8_t>& saveFileContents) = 0;
};

}  // namespace Quintara::Persistence
