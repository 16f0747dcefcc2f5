#pragma once

namespace Quintara::Accounts {

// The game's cloud-save client as the play screens see it.
class ICloudSaveClient {
public:
    virtual ~ICloudSaveClient() = default;
    // Starts an upload of the current save when a social login is active, the client is
    // synchronised and the upload feature is on; otherwise nothing. Callers never wait.
    virtual void Upload() = 0;
};

}  // namespace Quintara::Accounts
