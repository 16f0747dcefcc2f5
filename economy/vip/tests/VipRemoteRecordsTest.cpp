/*
 * Feeds literal JSON texts to the two record readers and checks what comes back. Accepted texts
 * have their parsed fields compared with the expected values, while refused ones must give an
 * empty optional. Pack and Lifetime call the static Read functions directly, so no remote
 * configuration service has to be set up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/vip/PackVipOfferRemoteConfig.h"

namespace {

using Quintara::Economy::Vip::PackVipOfferRemoteConfig;
using Quintara::Economy::Vip::VipLifetimeOfferRemoteConfig;

std::optional<PackVipOfferRemoteConfig> Pack(const std::string& text) {
    return KVKit::RemoteConfigRecordReader<PackVipOfferRemoteConfig>::Read(text);
}
std::optional<VipLifetimeOfferRemoteConfig> Lifetime(const std::string& text) {
    return KVKit::RemoteConfigRecordReader<VipLifetimeOfferRemoteConfig>::Read(text);
}

// The built-in defaults write every flag and number as text; a backend may send them as JSON.
// Both forms read alike, and a field of another kind fails the whole record.
TEST(VipRemoteRecordsTest, FlagsAndNumbersReadAsTextOrAsJsonAndAnyOtherKindFailsTheRecord) {
    // As the built-in defaults give it.
    const auto builtIn = Pack(R"({"IsActive":"false", "Offers":[  ]})");
    // An ASSERT, because the lines below dereference the optional and must not run when it is
    // empty.
    ASSERT_TRUE(builtIn);
    EXPECT_FALSE(builtIn->IsActive);
    EXPECT_TRUE(builtIn->Offers.empty());

    for (const std::string text : {
             R"({"IsActive":"true", "Offers":[ {"IsActive":"True", "OfferDuration":"48", "PackIdTrigger":"p2",
                 "MainPackId":"p3", "MainPackProductId":"prod.p3", "BundleId":"b1", "BundleProductId":"prod.b1"} ]})",
             R"({"IsActive":true, "Offers":[ {"IsActive":true, "OfferDuration":48, "PackIdTrigger":"p2",
                 "MainPackId":"p3", "MainPackProductId":"prod.p3", "BundleId":"b1", "BundleProductId":"prod.b1"} ]})",
         }) {
        // Both texts go through the same checks, so the trace tells which form failed.
        SCOPED_TRACE(text);
        const auto record = Pack(text);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->IsActive);
        // Stops the test before Offers[0] is read from an empty list.
        ASSERT_EQ(record->Offers.size(), 1u);
        const auto& offer = record->Offers[0];
        EXPECT_TRUE(offer.IsActive);
        EXPECT_EQ(offer.OfferDuration, 48);
        EXPECT_EQ(offer.PackIdTrigger, "p2");
        EXPECT_EQ(offer.MainPackProductId, "prod.p3");
        EXPECT_EQ(offer.BundleProductId, "prod.b1");
    }

    // Each text breaks one rule: an unknown flag word, a number as a flag, Offers that is no
    // array, an entry that is no object, a fraction, a value above the 32-bit maximum of
    // 2147483647, a number where text belongs, a root that is no object, and text that is no JSON.
    // The entry cases show that a fault inside one offer costs the whole record.
    for (const std::string text : {
             R"({"IsActive":"yes"})",
             R"({"IsActive":1})",
             R"({"Offers":{}})",
             R"({"Offers":[ "p2" ]})",
             R"({"Offers":[ {"OfferDuration":"4.5"} ]})",
             R"({"Offers":[ {"OfferDuration":"9999999999"} ]})",
             R"({"Offers":[ {"PackIdTrigger":2} ]})",
             R"(["IsActive"])",
             "not json",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Pack(text));
    }

    // The delay is a JSON number among text values, so the form may differ from field to field
    // within one record.
    const auto lifetime = Lifetime(
        R"({"discountPercentage":"30", "isEnabled":"True", "offerDelayInHours":24, "offerDurationInHours":"72", "requiredStars":"15"})");
    ASSERT_TRUE(lifetime);
    EXPECT_EQ(lifetime->discountPercentage, 30);
    EXPECT_TRUE(lifetime->isEnabled);
    EXPECT_EQ(lifetime->offerDelayInHours, 24);
    EXPECT_EQ(lifetime->offerDurationInHours, 72);
    EXPECT_EQ(lifetime->requiredStars, 15);
    EXPECT_FALSE(Lifetime(R"({"isEnabled":"on"})"));
    EXPECT_FALSE(Lifetime(R"({"requiredStars":"many"})"));
}

}  // namespace
