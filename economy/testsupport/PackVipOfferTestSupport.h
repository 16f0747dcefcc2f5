/*
 * Supplies the inputs of pack-VIP offer tests: a clock that moves only when the test assigns it,
 * packages and bundles built in memory, and the text of a remote offer. The ids are what join
 * them, so the packs and bundle named in OfferJson must carry the same ids as the objects made by
 * Package and Bundle.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/config/PackageConfig.h"
#include "economy/vip/DeviceClock.h"
#include "economy/vip/PackVipBundle.h"
#include "economy/vip/PackVipOfferConfig.h"

namespace Quintara::Economy::Vip::Testing {

// The device clock, set by the test; local time is UTC.
class ManualDeviceClock : public IDeviceClock {
public:
    std::int64_t now = 0;
    std::int64_t NowUnixSeconds() override { return now; }
    // With no offset at any moment, local days begin at multiples of 86400 seconds.
    std::int64_t UtcOffsetSeconds(std::int64_t) override { return 0; }
};

inline std::shared_ptr<const Content::PackageConfig> Package(const std::string& id, int levels) {
    auto pack = std::make_shared<Content::PackageConfig>();
    pack->Id = id;
    // Level ids join the package id and a count from 0: Package("a", 2) holds levelId_a0 and
    // levelId_a1, and 0 levels leaves the list empty.
    for (int i = 0; i < levels; ++i) pack->LevelIds.push_back("levelId_" + id + std::to_string(i));
    return pack;
}

inline std::shared_ptr<const PackVipBundle> Bundle(const std::string& id, const std::string& creditName,
                                                   std::vector<std::shared_ptr<const Content::PackageConfig>> packs) {
    auto bundle = std::make_shared<PackVipBundle>();
    bundle->Id = id;
    bundle->CreditName = creditName;
    bundle->PacksInBundle = std::move(packs);
    return bundle;
}

// A remote offer as the record writes it.
inline std::string OfferJson(const std::string& trigger, const std::string& mainPack, const std::string& mainProduct,
                             const std::string& bundle, const std::string& bundleProduct, int hours,
                             bool active = true) {
    // Texts go in unescaped, so a quote or backslash in an id would break the JSON. The flag and
    // the hours are written without quotes, as a JSON boolean and number.
    return std::string(R"({"IsActive":)") + (active ? "true" : "false") + R"(,"OfferDuration":)" +
           std::to_string(hours) + R"(,"PackIdTrigger":")" + trigger + R"(","MainPackId":")" + mainPack +
           R"(","MainPackProductId":")" + mainProduct + R"(","BundleId":")" + bundle + R"(","BundleProductId":")" +
           bundleProduct + R"("})";
}

}  // namespace Quintara::Economy::Vip::Testing
