#pragma once

namespace Quintara::Content {

class DlcRequestAwaiter;

// A content download as its waiters see it.
class IDlcRequest {
public:
    virtual ~IDlcRequest() = default;

    // 0 to 1.
    virtual float Progress() const = 0;
    virtual DlcRequestAwaiter GetAwaiter() = 0;
};

}  // namespace Quintara::Content
