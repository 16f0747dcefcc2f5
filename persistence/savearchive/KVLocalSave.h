#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/app/IKVAppComponent.h"
#include "persistence/savearchive/IKVLocalSave.h"
#include "persistence/savearchive/ISaveArchive.h"
#include "persistence/savearchive/ISaveFileEncoder.h"

namespace Quintara::Persistence {

// Archives kept as "<save id>.kvsavearchive" files in one folder ("LocalSaves/" under the
// persistent data folder), listed by the start step.
class KVLocalSave : public IKVLocalSave, public KVKit::IKVAppComponent {
public:
    static constexpr const char* SAVE_FILE_EXTENSION = ".kvsavearchive";
    static constexpr const char* SAVE_FILE_NAME_PATTERN = "*.kvsavearchive";

    // Throws ArgumentNullException naming "saveArchive", "saveFilesPath", "fileEncoder" in that order.
    KVLocalSave(std::shared_ptr<ISaveArchive> saveArchive, std::shared_ptr<ISaveFileEncoder> fileEncoder,
                std::string saveFilesPath);

    // Lists the archives in the folder. A file that cannot be read or decoded is logged and
    // skipped, so that a stray file never keeps the framework from starting.
    void Initialize() override;
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    std::vector<SaveFileInfo> GetSaveFiles() override { return infos_; }
    // Builds, encodes and writes an archive of the current save (replacing the file of the same
    // save id) and registers it.
    SaveFileInfo Save() override;
    // Restores a registered archive; ArgumentException for one that is not registered.
    void Load(const SaveFileInfo& fileInfo) override;

private:
    void Register(const SaveFileInfo& info);

    std::vector<SaveFileInfo> infos_;
    std::shared_ptr<ISaveArchive> saveArchive_;
    std::shared_ptr<ISaveFileEncoder> fileEncoder_;
    std::string saveFilesPath_;
};

}  // namespace Quintara::Persistence
