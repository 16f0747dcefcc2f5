#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "persistence/savearchive/SaveFileHeader.h"

namespace Engine {
class Text;
}

namespace Quintara::Accounts {

// The default conflict view's first popup: when each save was made, the local one and the remote one.
class DefaultCloudSaveResolveConflictPopup : public Engine::Behaviour {
public:
    // Scene-supplied.
    Engine::Ref<Engine::Text> LocalInformation;
    Engine::Ref<Engine::Text> RemoteInformation;

    void ShowInformation(const Persistence::SaveFileHeader& localHeader,
                         const Persistence::SaveFileHeader& remoteHeader);
    void Show();
    void Hide();

    // The text of one save: its time, in local time, in the general date-and-time form.
    virtual std::string SetInformation(const Persistence::SaveFileHeader& header);
};

}  // namespace Quintara::Accounts
