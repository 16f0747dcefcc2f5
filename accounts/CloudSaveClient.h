#pragma once
#include "accounts/ICloudSaveClient.h"

namespace Quintara::Accounts {

// The cloud-save client of this edition: there is never a social login, so an upload request
// is only counted and nothing is uploaded.
class CloudSaveClient : public ICloudSaveClient {
public:
    void Upload() override { ++UploadRequests; }

    int UploadRequests = 0;
};

}  // namespace Quintara::Accounts
