#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/config/PackageConfig.h"

namespace Quintara::Economy::Vip {

// A bundle of packages sold together: its id, the credit its store product grants and its
// packages in order.
struct PackVipBundle {
    std::string Id;
    std::string CreditName;
    std::vector<std::shared_ptr<const Content::PackageConfig>> PacksInBundle;

    std::vector<std::string> PackIds() const {
        std::vector<std::string> ids;
        for (const auto& pack : PacksInBundle)
            if (pack) ids.push_back(pack->Id);
        return ids;
    }
    int LevelCount() const {
        int count = 0;
        for (const auto& pack : PacksInBundle)
            if (pack) count += static_cast<int>(pack->LevelIds.size());
        return count;
    }
    bool Holds(const std::string& packageId) const {
        for (const auto& pack : PacksInBundle)
            if (pack && pack->Id == packageId) return true;
        return false;
    }
};

}  // namespace Quintara::Economy::Vip
