/*
 * Abstract interface through which callers set up, start and identify the user to product
 * analytics without depending on a concrete client.
 */
#pragma once
#include <string>

namespace Platform {

// The product-analytics SDK's client.
class IProductAnalyticsSdk {
public:
    virtual ~IProductAnalyticsSdk() = default;
    virtual void SetTrackSessionEvents(bool track) = 0;
    virtual void SetLogging(bool enabled) = 0;
    virtual void Init(const std::string& apiKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

}  // namespace Platform
