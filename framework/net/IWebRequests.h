#pragma once
#include <string>

namespace KVKit {

class IWebRequests {
public:
    virtual ~IWebRequests() = default;
    // Asks the system to open the address with its handler (browser, store, mail client); false
    // when it could not (no handler, a refused address).
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace KVKit
