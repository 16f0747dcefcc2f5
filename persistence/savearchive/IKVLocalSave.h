/*
 * Save makes an archive and returns its entry, GetSaveFiles lists the entries, and Load restores
 * one.
 */
#pragma once
#include <vector>

#include "persistence/savearchive/SaveFileInfo.h"

namespace Quintara::Persistence {

class IKVLocalSave {
public:
    virtual ~IKVLocalSave() = default;
    virtual std::vector<SaveFileInfo> GetSaveFiles() = 0;
    virtual SaveFileInfo Save() = 0;
    virtual void Load(const SaveFileInfo& fileInfo) = 0;
};

}  // namespace Quintara::Persistence
