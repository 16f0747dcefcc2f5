#pragma once

namespace KVKit {

// The fixture target versions of this build, written into every archive header.
class IFixtureVersionsProvider {
public:
    virtual ~IFixtureVersionsProvider() = default;
    virtual int GameFixtureVersion() = 0;
    virtual int KVFixtureVersion() = 0;
};

}  // namespace KVKit
