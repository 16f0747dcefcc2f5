/*
 * Hands surplus references straight back: of two delivered loads from one bundle, the first puts
 * its name in held_ and the second calls UnloadBundle.
 */
#include "content/bundles/BundleReferences.h"

#include <algorithm>

#include "content/bundles/BundleResources.h"

namespace Quintara::Content {

void BundleReferences::Took(const std::string& bundleName, bool delivered) {
    if (!delivered) return;
    if (Holds(bundleName))
        BundleResources::UnloadBundle(bundleName);
    else
        held_.push_back(bundleName);
}

bool BundleReferences::Holds(const std::string& bundleName) const {
    return std::find(held_.begin(), held_.end(), bundleName) != held_.end();
}

void BundleReferences::Release(const std::string& bundleName) {
    auto it = std::find(held_.begin(), held_.end(), bundleName);
    if (it == held_.end()) return;
    held_.erase(it);
    // UnloadAll may have dropped the bundle and its counts already; giving the reference back
    // would then only log a warning.
    if (BundleResources::IsBundleLoaded(bundleName)) BundleResources::UnloadBundle(bundleName);
}

}  // namespace Quintara::Content
