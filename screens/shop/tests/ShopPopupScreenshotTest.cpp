#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "presentation/art/UiStyle.h"
#include "screens/testsupport/FramePixels.h"
#include "screens/testsupport/PopupScreenshotFixture.h"
#include "screens/testsupport/ShopTestSupport.h"

namespace {

using namespace ShopTesting;
using PixelTesting::Differing;
using PixelTesting::Shows;
using Quintara::Art::UiStyle;

// The shop drawn off screen once open. The pictures go to QUINTARA_SCREENSHOT_DIR when that is
// set, else to the test's temporary folder.
class ShopPopupScreenshotTest : public ShopTestOn<Engine::SdlRenderer> {
protected:
    void SetUp() override {
        ShopTestOn::SetUp();
        out = PopupScreenshotTesting::ShotFolder(temp.Path());
    }
    Engine::PixelBuffer Shoot(Quintara::Shop::ShopPopupGraphics& shop, const std::string& file) {
        Frames(2);
        return PopupScreenshotTesting::DrawAndSave(renderer, *shop.GetComponent<Engine::Canvas>(),
                                                   Engine::Color{0.92f, 0.94f, 0.98f, 1}, out / (file + ".png"));
    }
    std::filesystem::path out;
};

TEST_F(ShopPopupScreenshotTest, TheEmptyShopInEnglishAndGermanAndTheVipEntryOfAPlayerWhoIsNotVip) {
    std::vector<Engine::PixelBuffer> frames;
    for (const char* language : {"en", "de"}) {
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        auto* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        frames.push_back(Shoot(*shop, std::string("ShopPopup_") + language));
        shop->ClosePopup();
        ASSERT_TRUE(Gone("PopupShop"));
    }
    const auto& english = frames[0];
    ASSERT_EQ(english.width, 540);
    // The white card in the middle, its empty state a pale well with the message, the dim around.
    const std::uint32_t card = english.At(60, 480);
    EXPECT_GT(int((card >> 16) & 0xFF), 240);
    EXPECT_LT(int((english.At(10, 10) >> 16) & 0xFF), 120) << "dimmed";
    int differing = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 45; x < 495; ++x) differing += english.At(x, y) != frames[1].At(x, y);
    EXPECT_GT(differing, 300) << "the texts differ";

    vip->vip = false;
    OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    Frames(240);  // the description typed out
    const auto notVip = Shoot(*shop, "ShopPopupNotVip_en");
    shop->ClosePopup();
    ASSERT_TRUE(Gone("PopupShop"));
    // The VIP entry in the well: its gold star and its blue button.
    EXPECT_TRUE(Shows(notVip, 110, 415, UiStyle::Gold));
    EXPECT_TRUE(Shows(notVip, 180, 506, UiStyle::Accent));

    // With a store that sells the packs (not this edition's): the listing a VIP player sees.
    vip->vip = true;
    auto shopLibrary = std::make_shared<StandInShop>();
    for (const char* pack : {"kProductSCPack1", "kProductSCPack2", "kProductSCPack3", "kProductSCPack4"})
        shopLibrary->Sell(pack, std::string("$") + pack[std::string(pack).size() - 1] + ".99");
    shopLibrary->Install(shopLibrary);
    remote->values["ShopRemoteConfig"] =
        R"({"AvailablePacks":["kProductSCPack1","kProductSCPack2","kProductSCPack3"],
            "ShopTags":{"BestDealProductId":"kProductSCPack3","MostPopularProductId":"kProductSCPack2"}})";
    remote->values["kProductSCPack1"] = R"({"SoftCurrencyReward":500,"SoftCurrencyRewardVipBonus":100})";
    remote->values["kProductSCPack2"] = R"({"SoftCurrencyReward":1200,"SoftCurrencyRewardVipBonus":300})";
    remote->values["kProductSCPack3"] = R"({"SoftCurrencyReward":3000,"SoftCurrencyRewardVipBonus":750})";
    std::vector<Engine::PixelBuffer> packs;
    for (const char* language : {"en", "de"}) {
        OstrelLocalization::UI::Localization::SetCurrentLanguage(language);
        shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        packs.push_back(Shoot(*shop, std::string("ShopPopupPacks_") + language));
        shop->ClosePopup();
        ASSERT_TRUE(Gone("PopupShop"));
    }
    for (const auto& frame : packs) {
        // Two packs side by side and the third centred below them, each with its orange price
        // button; the tags on the second and the third only.
        EXPECT_TRUE(Shows(frame, 95, 417, UiStyle::Primary));
        EXPECT_TRUE(Shows(frame, 307, 417, UiStyle::Primary));
        EXPECT_TRUE(Shows(frame, 200, 619, UiStyle::Primary));
        EXPECT_TRUE(Shows(frame, 310, 286, UiStyle::Accent)) << "most popular";
        EXPECT_TRUE(Shows(frame, 205, 488, UiStyle::Accent)) << "best deal";
        EXPECT_TRUE(Shows(frame, 164, 286, UiStyle::Background)) << "no tag";
    }
    EXPECT_GT(Differing(packs[0], packs[1], 280, 270, 472, 300), 50) << "the tags in the language";
}

}  // namespace
