#pragma once
#include <string>
#include <vector>

namespace Quintara::Content {

// The bundle references one owner holds: at most one per bundle, however many loads it made from
// it, all given back at once when the owner is done. Main thread only.
class BundleReferences {
public:
    // After a load from `bundleName`: keeps the reference it brought (when `delivered`), or gives
    // it back when one is already held.
    void Took(const std::string& bundleName, bool delivered);
    bool Holds(const std::string& bundleName) const;
    // Gives back the reference to one bundle, when held.
    void Release(const std::string& bundleName);

private:
    std::vector<std::string> held_;
};

}  // namespace Quintara::Content
