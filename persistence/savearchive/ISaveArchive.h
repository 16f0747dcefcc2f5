#pragma once
#include <functional>
#include <string>

#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Persistence {

// Builds archives of the player's save files, judges archives from elsewhere and restores them.
class ISaveArchive {
public:
    using Handler = std::function<void()>;
    virtual ~ISaveArchive() = default;

    // Each returns a token for the matching unsubscribe. Handlers run in subscription order.
    virtual int SubscribeArchiveStarting(Handler handler) = 0;
    virtual void UnsubscribeArchiveStarting(int token) = 0;
    virtual int SubscribeSaveRestoring(Handler handler) = 0;
    virtual void UnsubscribeSaveRestoring(int token) = 0;
    virtual int SubscribeSaveRestored(Handler handler) = 0;
    virtual void UnsubscribeSaveRestored(int token) = 0;

    virtual std::string GetCurrentSaveId() = 0;
    virtual bool CheckCompatibility(const SaveFileHeader* saveFileHeader) = 0;
    virtual void RestoreSave(const SaveFile& saveFile) = 0;
    virtual SaveFile CreateSave() = 0;
};

}  // namespace Quintara::Persistence
