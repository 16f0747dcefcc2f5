#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/IKVAppComponent.h"
#include "persistence/fixtures/IFixtureVersionsProvider.h"
#include "persistence/prefs/IPlayerPrefs.h"
#include "persistence/savearchive/IGameSaveManager.h"
#include "persistence/savearchive/ISaveArchive.h"

namespace Quintara::Persistence {

// The save-archive module. As a framework module it does nothing and is initialised at once.
//
// A restore is all or nothing: every file is first written beside its target and read back,
// then the targets are swapped in; a failure at any point leaves the installed files as they
// were. Only paths inside the files root are written.
class KVSaveArchive : public ISaveArchive, public KVKit::IKVAppComponent {
public:
    static constexpr const char* CURRENT_SAVE_ID = "kv_currentSaveId";

    // Throws ArgumentNullException naming "libraryFilePaths", "gameSaveManager",
    // "fixtureVersionsProvider" in that order. playerPrefs null means the app's KVPlayerPrefs;
    // filesRoot empty means the persistent data folder; uniqueString null means the built-in
    // generator of save ids.
    KVSaveArchive(std::shared_ptr<IGameSaveManager> gameSaveManager,
                  std::shared_ptr<IFixtureVersionsProvider> fixtureVersionsProvider,
                  std::shared_ptr<std::vector<std::string>> libraryFilePaths,
                  std::shared_ptr<IPlayerPrefs> playerPrefs = nullptr, std::filesystem::path filesRoot = {},
                  std::function<std::string()> uniqueString = nullptr);

    // Module life cycle: nothing to do.
    void Initialize() override {}
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

    int SubscribeArchiveStarting(Handler handler) override;
    void UnsubscribeArchiveStarting(int token) override;
    int SubscribeSaveRestoring(Handler handler) override;
    void UnsubscribeSaveRestoring(int token) override;
    int SubscribeSaveRestored(Handler handler) override;
    void UnsubscribeSaveRestored(int token) override;

    std::string GetCurrentSaveId() override;
    bool CheckCompatibility(const SaveFileHeader* saveFileHeader) override;
    // Throws InvalidOperationException "Save file not compatible." before anything runs for an
    // incompatible archive; std::runtime_error when a file cannot be staged or swapped in.
    void RestoreSave(const SaveFile& saveFile) override;
    SaveFile CreateSave() override;

    // A unique text: the device id, the local time and 10 random letters and digits.
    static std::string GenerateUniqueString();

private:
    using Handlers = std::vector<std::pair<int, Handler>>;
    static void Raise(const Handlers& handlers);
    int Add(Handlers& handlers, Handler handler);
    static void Remove(Handlers& handlers, int token);
    bool IsUnderRoot(const std::filesystem::path& path) const;

    std::shared_ptr<IGameSaveManager> gameSaveManager_;
    std::shared_ptr<std::vector<std::string>> libraryPaths_;
    std::shared_ptr<IFixtureVersionsProvider> fixtureVersionsProvider_;
    std::shared_ptr<IPlayerPrefs> playerPrefs_;
    std::filesystem::path filesRoot_;
    std::function<std::string()> uniqueString_;
    Handlers archiveStarting_;
    Handlers saveRestoring_;
    Handlers saveRestored_;
    int nextToken_ = 1;
};

}  // namespace Quintara::Persistence
