#pragma once
#include <functional>
#include <map>
#include <memory>

namespace KVKit {

// A source of numbered one-time repairs of stored data.
class IFixturesProvider {
public:
    using Fixture = std::function<void()>;
    virtual ~IFixturesProvider() = default;
    // The highest fixture version this build knows.
    virtual int TargetVersion() = 0;
    // Version number to fixture; null when the provider has no map.
    virtual std::shared_ptr<std::map<int, Fixture>> GetFixturesByVersion() = 0;
};

}  // namespace KVKit
