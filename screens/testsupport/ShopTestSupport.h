/*
 * Drives the shop on a runtime that moves only when a test steps it. SetUp loads the content, puts
 * a map scene in place and registers the services; a test then calls OpenShop, which steps frames
 * until the popup is open. Results are read from lists that the doubles fill, such as purchases
 * and flights. The fixture keeps its own pointers to the registered services, so a test can change
 * their answers midway. It does not install a StandInShop: a test that needs products creates one,
 * calls Sell for each and then Install.
 */
#pragma once
// The shop popup as a player meets it, headless on the manual clock: the real scene loader and
// lockers over a map screen, the game's sprites and texts, a credit store in memory, remote
// records from a table, an analytics recorder, a VIP service answering as the test says and a
// coin animation that records its flights. Renderer: Engine::NullRenderer, or Engine::SdlRenderer
// for tests that look at the frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "economy/KVShop.h"
#include "economy/store/IIAPManager.h"
#include "economy/store/IShop.h"
#include "economy/store/KVProduct.h"
#include "economy/store/KVProductConfig.h"
#include "economy/testsupport/CreditsTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderer.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "presentation/art/UiSprites.h"
#include "presentation/currency/ICurrencyAnimation.h"
#include "presentation/ostrellocalization/Localization.h"
#include "screens/popups/PopupScenes.h"
#include "screens/shop/ShopPopupGraphics.h"
#include "screens/shop/ShopPopupScenes.h"
#include "startup/scenes/BackKeyLocker.h"
#include "startup/scenes/SceneLoader.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"
#include "startup/services/IVipService.h"
#include "startup/signals/SignalDispatcher.h"
#include "startup/testsupport/StandInVipService.h"

namespace ShopTesting {

using Engine::Testing::kFrame;

using Quintara::Economy::Vip::Testing::StandInVipService;

// A shop library that sells the products the test names, each at the price text it gives, and
// answers no purchase (the store stays silent). Installed as KVShop::Shop() and KVShop::IAP().
class StandInShop : public Quintara::Economy::IShop, public Quintara::Economy::IIAPManager {
public:
    // A product that can be bought whatever its config entry says, so a test needs no further
    // setup to get past that check.
    class Product : public Quintara::Economy::KVProductProtected {
    public:
        using KVProductProtected::KVProductProtected;
        Platform::StoreProductType StoreProductType() const override { return Platform::StoreProductType::Consumable; }

    protected:
        bool IsPurchasableImplementation() const override { return true; }
    };

    // Sell("coins", "$0.99") makes a product with the store id "store.coins" and that exact price
    // text. Selling the same name again replaces product and price, while the earlier entry is
    // kept, so a product pointer handed out before does not lose its entry.
    void Sell(const std::string& name, const std::string& price) {
        auto entry = std::make_unique<Quintara::Economy::KVProductConfigEntry>();
        entry->Name = name;
        entry->isIap = true;
        entry->storeInfo.DefaultStoreID = "store." + name;
        // The product is built from a raw pointer to the entry. Moving the unique_ptr into the
        // list below leaves the entry at the same address, so that pointer remains valid.
        products[name] = std::make_shared<Product>(entry.get(), 0, KVKit::StoreName::Google);
        prices[name] = price;
        entries.push_back(std::move(entry));
    }
    // Takes the owning pointer because the object cannot produce one from this. Pass the pointer
    // that owns the shop it is called on, so that both roles share one set of products and
    // purchases.
    void Install(const std::shared_ptr<StandInShop>& self) {
        Quintara::Economy::KVShop::SetShopForTesting(self);
        Quintara::Economy::KVShop::SetIAPForTesting(self);
    }

    // IShop
    bool IsInitialized() const override { return true; }
    std::vector<std::shared_ptr<Quintara::Economy::KVProductProtected>> Products() const override {
        std::vector<std::shared_ptr<Quintara::Economy::KVProductProtected>> all;
        // The map is sorted by name, so the order of Sell calls is lost: selling "b" and then "a"
        // lists "a" first.
        for (const auto& [name, product] : products) all.push_back(product);
        return all;
    }
    std::vector<std::shared_ptr<Quintara::Economy::KVProductProtected>> PurchasableProducts() const override {
        return Products();
    }
    std::vector<std::shared_ptr<Quintara::Economy::KVProductProtected>> UnpurchasableProducts() const override {
        return {};
    }
    // Refuses the purchase and leaves no trace of it in purchases.
    bool BuyWithCredits(Quintara::Economy::KVProductProtected&, const Quintara::Economy::KVProductPrice&) override {
        return false;
    }
    // The completion callback is dropped, so the buyer is told of neither success nor failure and
    // the shop stays in its waiting state. BuyProduct writes to the same list, so a test cannot
    // tell from it which route was taken.
    void BuyWithIAP(const Quintara::Economy::KVProduct& product, Quintara::Economy::IAPPurchaseCompleted) override {
        purchases.push_back(product.Name);
    }
    std::shared_ptr<Quintara::Economy::KVProductProtected> GetProduct(const std::string& name) const override {
        const auto it = products.find(name);
        return it == products.end() ? nullptr : it->second;
    }
    bool IsProductAvailable(const std::string& name) const override { return products.count(name) > 0; }
    KVKit::Promise<void> RestorePurchases() override { return KVKit::Promise<void>::Resolved(); }
    std::optional<Platform::StoreProduct> GetSubscriptionInfo(const std::string&) const override {
        return std::nullopt;
    }
    // IIAPManager
    std::string GetProductLocalizedPrice(const Quintara::Economy::KVProduct& product) override {
        const auto it = prices.find(product.Name);
        // A product that was never sold here has an empty price text.
        return it == prices.end() ? std::string() : it->second;
    }
    bool IsProductAvailable(const Quintara::Economy::KVProduct& product) override {
        return products.count(product.Name) > 0;
    }
    void RestorePurchases(std::function<void(bool)> callback) override {
        // Answers within the call and reports false, whereas the promise version above resolves.
        if (callback) callback(false);
    }
    void BuyProduct(const std::string& name) override { purchases.push_back(name); }
    // The list passed in is ignored; Sell is the one source of products.
    void InitializeProducts(const std::vector<std::shared_ptr<Quintara::Economy::KVProductProtected>>&) override {}
    std::optional<Platform::StoreProduct> GetNativeProduct(const Quintara::Economy::KVProduct&) override {
        return std::nullopt;
    }
    bool StoreInitialized() const override { return true; }
    bool TimeoutInitializing() const override { return false; }

    std::vector<std::string> purchases;

private:
    // Declared before products, so it is destroyed after them and no product outlives the entry it
    // was built from.
    std::vector<std::unique_ptr<Quintara::Economy::KVProductConfigEntry>> entries;
    std::map<std::string, std::shared_ptr<Product>> products;
    std::map<std::string, std::string> prices;
};

// Records the coin flights it is asked for.
class RecordingCurrencyAnimation : public Quintara::Currency::ICurrencyAnimation {
public:
    void PlayCurrencyConsumingAnimation(int amount, Engine::GameObject*, std::function<void()> done) override {
        // Spending is stored as a negative number: consuming 50 and then earning 20 leaves -50,
        // 20. The flight is noted before done runs, so one started from inside done comes after it
        // in the list.
        flights.push_back(-amount);
        // Runs within the call, so code that waits for the coins to land goes on without any
        // frames passing.
        if (done) done();
    }
    void PlayCurrencyEarningAnimation(int amount, Engine::GameObject*, std::function<void()> done) override {
        flights.push_back(amount);
        if (done) done();
    }
    void RegisterCurrencyHolder(Quintara::Currency::CurrencyHolderGraphics&) override {}
    void DeregisterCurrencyHolder(Quintara::Currency::CurrencyHolderGraphics&) override {}
    // The return type is a reference, so there is no null to give back when no holder is tracked.
    Quintara::Currency::CurrencyHolderGraphics& GetCurrentHolder() override { throw std::out_of_range("none"); }
    void Dispose() override {}
    std::vector<int> flights;
};

template <class Renderer>
class ShopTestOn : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Configure({.dataDir = temp.Path()});
        Engine::Debug::SetEcho(false);
        // A failed assertion leaves SetUp here and the test body is skipped, but TearDown still
        // runs, with the services below not yet created.
        ASSERT_TRUE(Quintara::Art::UiSprites::LoadFrom(std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" /
                                                       Quintara::Art::UiSprites::kBundleName));
        std::ifstream in(std::filesystem::path(QUINTARA_SOURCE_DIR) / "assets/localization/General.json");
        std::stringstream texts;
        texts << in.rdbuf();
        OstrelLocalization::UI::Localization::AddLocalizationStrings(texts.str());
        // Fixes the language, so expected texts do not depend on the machine the test runs on.
        OstrelLocalization::UI::Localization::SetCurrentLanguage("en");
        ui.Attach(runtime);
        Quintara::Popups::PopupScenes::RegisterScenes();
        Quintara::Shop::ShopPopupScenes::RegisterScenes();
        Engine::SceneManager::RegisterScene("map-classic", "MapClassic",
                                            [](Engine::Scene&) { Engine::GameObject::Create("MapRoot"); });
        Engine::SceneManager::LoadSceneAsync("map-classic", "MapClassic");
        // The load is asynchronous, so it gets a frame before the loader is built with this scene
        // as its current one.
        runtime.Step(kFrame);

        using namespace Quintara::SceneManagement;
        using Quintara::ServiceLocator::GameServices;
        touch = std::make_shared<TouchLocker>();
        backKey = std::make_shared<BackKeyLocker>();
        loader = std::make_shared<SceneLoader>("MapClassic");
        GameServices::RegisterService<ITouchLocker>(touch);
        GameServices::RegisterService<IBackKeyLocker>(backKey);
        GameServices::RegisterService<ISceneLoader>(loader);
        GameServices::RegisterService<KVKit::IRemoteConfig>(remote);
        GameServices::RegisterService<Quintara::Economy::Vip::IVipService>(vip);
        GameServices::RegisterService<Quintara::Currency::ICurrencyAnimation>(coins);
        GameServices::RegisterService<Quintara::GameSignals::ISignalDispatcher>(dispatcher);
        credit->Install();
        credit->Balance = 300;
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(analytics);
        // Starts with no packs, tags or ad settings. A test that wants others replaces this value
        // before it calls OpenShop.
        remote->values["ShopRemoteConfig"] = R"({"AvailablePacks":[],"ShopTags":{},"ShopRewardAdRemoteConfig":{}})";
    }
    void TearDown() override {
        // Null when SetUp stopped before creating the locker.
        if (touch) touch->Dispose();
    }

    void Frames(int count) { Engine::Testing::StepFrames(runtime, count); }
    template <class T>
    T* WaitForOpen() {
        // Gives up after 120 frames and returns null, so callers should assert on the result
        // before using it. Popups that are closing are passed over, which lets a test close a
        // popup and wait for a new one of the same type.
        T* popup = nullptr;
        runtime.RunUntil(
            [&] {
                // Cleared on each check, so a popup found in an earlier frame and destroyed since
                // is not looked at again.
                popup = nullptr;
                for (auto* p : Engine::FindObjectsOfType<T>(true))
                    if (!p->IsClosing()) popup = p;
                return popup && popup->IsOpen();
            },
            120, kFrame);
        // Checked once more because the frames may have run out with a popup found but not yet
        // open.
        return popup && popup->IsOpen() ? popup : nullptr;
    }
    Quintara::Shop::ShopPopupGraphics* OpenShop(const std::string& reason = "ShopButtonClicked") {
        Quintara::Shop::ShopPopupGraphics::OpenPopup(reason);
        return WaitForOpen<Quintara::Shop::ShopPopupGraphics>();
    }
    bool Gone(const std::string& scene) {
        // False means that the scene was still loaded after 120 frames.
        return runtime.RunUntil([&] { return !Engine::SceneManager::IsSceneLoaded(scene); }, 120, kFrame);
    }

    static Renderer MakeRenderer() {
        // The two renderers take different constructor arguments, so the choice is made at compile
        // time and the branch for the other type is discarded. Both get the same 540 x 960 size,
        // which keeps layouts comparable.
        if constexpr (std::is_same_v<Renderer, Engine::NullRenderer>)
            return Renderer(540, 960);
        else
            return Renderer({"shop", 540, 960, true});
    }

    Engine::Testing::TempDir temp;
    Engine::Runtime runtime;
    // Must stay above ui, which is constructed from it; members are initialised in the order of
    // declaration.
    Renderer renderer = MakeRenderer();
    Engine::UiSystem ui{renderer};
    std::shared_ptr<Quintara::SceneManagement::TouchLocker> touch;
    std::shared_ptr<Quintara::SceneManagement::BackKeyLocker> backKey;
    std::shared_ptr<Quintara::SceneManagement::SceneLoader> loader;
    std::shared_ptr<Quintara::Economy::Testing::TableRemoteConfig> remote =
        std::make_shared<Quintara::Economy::Testing::TableRemoteConfig>();
    // Created with the fixture, before SetUp registers it, so the constructor of a derived fixture
    // can already set its answers.
    std::shared_ptr<StandInVipService> vip = std::make_shared<StandInVipService>();
    std::shared_ptr<Quintara::GameSignals::SignalDispatcher> dispatcher =
        std::make_shared<Quintara::GameSignals::SignalDispatcher>();
    std::shared_ptr<RecordingCurrencyAnimation> coins = std::make_shared<RecordingCurrencyAnimation>();
    std::shared_ptr<Quintara::Economy::Testing::SoftCurrencyTestCredit> credit =
        std::make_shared<Quintara::Economy::Testing::SoftCurrencyTestCredit>();
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> analytics =
        std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
};

using ShopTest = ShopTestOn<Engine::NullRenderer>;

}  // namespace ShopTesting
