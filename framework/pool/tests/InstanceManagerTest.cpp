/*
 * Checks the instance pool through its public calls: instances made from registered templates,
 * parked on Destroy and handed out again, as well as kept objects and configuration files. The
 * fixture registers three templates and points the resources at a temporary folder before each
 * test; a test then installs its own entries through Pools or calls Initialize itself. The pool
 * manager is reached through Instance(), so it is not rebuilt by the fixture. Frames are run where
 * a destruction has to take effect before it is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/TempDir.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/testsupport/FrameFixture.h"

namespace {

using KVKit::KVInstanceManager;
using KVKit::KVInstanceManagerConfig;

// An empty marker component, which lets a test find the instances of a template by type.
class Tile : public Engine::Behaviour {};

// Notes its object's name when destroyed.
class DestroyNote : public Engine::Behaviour {
public:
    explicit DestroyNote(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void OnDestroy() override { journal_.push_back(gameObject()->name); }

private:
    // Held by reference, so the vector must outlive the objects that carry this component.
    std::vector<std::string>& journal_;
};

class InstanceManagerTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Engine::Resources::SetRoot(resources.Path());  // no configuration assets unless a test writes one
        for (const char* name : {"Tile", "Gem", "Star"})
            Engine::Prefabs::Register(name, [](Engine::GameObject& root) {
                root.AddComponent<Tile>();
                // Different from zero, so a restored position can be told from one that was merely
                // reset.
                root.rectTransform.anchoredPosition = {5.0f, 7.0f};
            });
    }
    // An entry gives the template, the largest pool size and the number made at the start:
    // {"Tile", 4, 3} leaves three idle. The configurations are set first because Initialize builds
    // the pools from them.
    void Pools(std::vector<KVKit::KVInstanceManagerConfigEntry> entries) {
        pools.SetConfigs({KVInstanceManagerConfig{"test", std::move(entries)}});
        pools.Initialize();
    }

    Engine::Testing::TempDir resources;
    KVInstanceManager& pools = KVInstanceManager::Instance();
};

TEST_F(InstanceManagerTest, WithoutConfigurationsInstancesComeAndGoAsTheEnginesOwn) {
    pools.Initialize();
    EXPECT_TRUE(Logged(KVKit::LogLevel::Warning, "Could not find default config! Will not pool anything"));
    Engine::Ref<Engine::GameObject> tile = pools.Instantiate("Tile", nullptr, false);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->GetComponent<KVKit::PoolableObject>(), nullptr);
    // With no pool for the template this is a real destruction. It shows after a frame, when the
    // Ref to the object reads as false.
    pools.Destroy(tile.Get());
    Frame();
    EXPECT_FALSE(tile);
}

TEST_F(InstanceManagerTest, ParkedInstancesAreReusedInCreationOrderThenNewOnesAreMade) {
    Pools({{"Tile", 4, 3}});
    EXPECT_EQ(pools.IdleCount("Tile"), 3);
    std::vector<Engine::GameObject*> parked;
    // The argument true includes inactive objects; without it the parked instances would not be
    // found.
    for (auto* tile : Engine::FindObjectsOfType<Tile>(true)) {
        EXPECT_FALSE(tile->gameObject()->activeSelf());
        parked.push_back(tile->gameObject());
    }
    ASSERT_EQ(parked.size(), 3u);

    auto* parent = Engine::GameObject::Create("Board");
    for (int i = 0; i < 3; ++i) {
        auto* taken = pools.Instantiate("Tile", parent, false);
        EXPECT_EQ(taken, parked[static_cast<size_t>(i)]);
        EXPECT_TRUE(taken->activeSelf());
        EXPECT_EQ(taken->parent(), parent);
    }
    // The three parked instances are all in use, so this call has to make a new one.
    auto* fourth = pools.Instantiate("Tile", parent, false);
    EXPECT_EQ(std::find(parked.begin(), parked.end(), fourth), parked.end());
    EXPECT_EQ(pools.IdleCount("Tile"), 0);
}

TEST_F(InstanceManagerTest, DestroyParksAnInstanceAndTheNextInstantiateRestoresItsDefaults) {
    Pools({{"Tile", 2, 0}});
    auto* parent = Engine::GameObject::Create("Board");
    auto* tile = pools.Instantiate("Tile", parent, false);
    tile->rectTransform.anchoredPosition = {100.0f, 200.0f};
    tile->rectTransform.localScale = {3.0f, 3.0f};

    pools.Destroy(tile);
    // Gives a real destruction time to happen, so the check below would notice one.
    Frames(2, 0.1);
    Engine::Ref<Engine::GameObject> kept(tile);
    ASSERT_TRUE(kept) << "parked, not destroyed";
    EXPECT_FALSE(tile->activeSelf());
    EXPECT_EQ(tile->parent(), nullptr);

    auto* again = pools.Instantiate("Tile", parent, false);
    EXPECT_EQ(again, tile);
    EXPECT_EQ(again->rectTransform.anchoredPosition, (Engine::Vector2{5.0f, 7.0f}));
    EXPECT_EQ(again->rectTransform.localScale, (Engine::Vector2{1.0f, 1.0f}));

    // The first tile is still in use, so this is a second instance, and the position passed in
    // wins over the template's {5, 7}.
    auto* placed = pools.Instantiate("Tile", Engine::Vector2{9.0f, 9.0f}, parent);
    EXPECT_EQ(placed->rectTransform.anchoredPosition, (Engine::Vector2{9.0f, 9.0f}));
}

TEST_F(InstanceManagerTest, ATemplateListedTwiceEndsTheReadingOfItsAsset) {
    // The third entry repeats Tile and reading stops there: Tile and Gem keep their pools, and
    // Star is never reached.
    Pools({{"Tile", 1, 0}, {"Gem", 1, 0}, {"Tile", 1, 0}, {"Star", 1, 0}});
    EXPECT_TRUE(pools.HasPool("Tile"));
    EXPECT_TRUE(pools.HasPool("Gem"));
    EXPECT_FALSE(pools.HasPool("Star"));
}

TEST_F(InstanceManagerTest, PrewarmFillsUpToItsCountAndMisuseIsLogged) {
    Pools({{"Tile", 4, 2}});
    // Two instances are idle already, so a count of 1 adds none. Without a count the pool fills to
    // its maximum, 4.
    pools.PrewarmPool("Tile", 1);
    EXPECT_EQ(pools.IdleCount("Tile"), 2);
    pools.PrewarmPool("Tile");
    EXPECT_EQ(pools.IdleCount("Tile"), 4);

    pools.PrewarmPool("Star");
    pools.ClearPool("Star");
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Can not prewarm a pool that is not defined on the config"));
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Can not clear a pool that is not defined on the config"));

    pools.ClearPool("Tile");
    EXPECT_EQ(pools.IdleCount("Tile"), 0);
    Frame();
    EXPECT_TRUE(Engine::FindObjectsOfType<Tile>(true).empty());
}

TEST_F(InstanceManagerTest, DestroyAllDestroysKeptObjectsInReverseOrderAndEmptiesTheList) {
    std::vector<std::string> destroyed;
    for (const char* name : {"a", "b", "c"}) {
        auto* object = Engine::GameObject::Create(name);
        object->AddComponent<DestroyNote>(destroyed);
        pools.DontDestroyOnLoad(object);
    }
    pools.DestroyAll();
    Frame();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c", "b", "a"}));
    // The list is empty by now, so the journal stays at three names.
    pools.DestroyAll();
    Frame();
    EXPECT_EQ(destroyed.size(), 3u);
}

TEST_F(InstanceManagerTest, InstantiateAsWithoutTheComponentLogsAndGivesNothing) {
    pools.Initialize();
    // The template's setup adds a Tile but no DestroyNote, so only the first request can return a
    // component.
    EXPECT_NE(pools.InstantiateAs<Tile>("Tile", nullptr, false), nullptr);
    EXPECT_EQ(pools.InstantiateAs<DestroyNote>("Tile", nullptr, false), nullptr);
    EXPECT_TRUE(Logged(KVKit::LogLevel::Error, "Can not get a component from the specified type"));
}

TEST_F(InstanceManagerTest, ConfigurationAssetsAreReadFromTheResourcesFolder) {
    std::filesystem::create_directories(resources.Path() / "KVInstanceManager");
    // The entry without a template and the broken file beside it must not keep the Gem pool from
    // getting its two instances. Each temporary stream closes at the end of its statement, so both
    // files are complete before Initialize reads them.
    std::ofstream(resources.Path() / "KVInstanceManager" / "pools.json")
        << R"({"entries": [{"template": "Gem", "max": 3, "init": 2}, {"max": 1}]})";
    std::ofstream(resources.Path() / "KVInstanceManager" / "broken.json") << "{not json";
    pools.Initialize();
    EXPECT_TRUE(Logged(KVKit::LogLevel::Verbose, "initializing pool: pools"));
    EXPECT_EQ(pools.IdleCount("Gem"), 2);
    EXPECT_FALSE(pools.HasPool("Tile"));
}

}  // namespace
