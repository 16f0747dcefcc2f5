#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testsupport/CoreTestSupport.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;
using CoreTest::Host;
using CoreTest::Recorder;
using Journal = std::vector<std::string>;

namespace {

class Marker : public Behaviour {
public:
    int startedInFrame = 0;

protected:
    void Start() override { startedInFrame = Time::frameCount; }
};

struct SceneFixture : ::testing::Test {
    Journal j;
    Engine::Testing::LogCapture log;
    Runtime runtime;

    SceneFixture() {
        // Each scene makes one root named after it, with a Recorder and a Marker.
        for (const char* name : {"Map", "Popup", "Level"}) {
            SceneManager::RegisterScene("bundle", name, [this, name](Scene& scene) {
                GameObject* root = scene.CreateRoot(std::string(name) + "Root");
                root->AddComponent<Recorder>(&j, name);
                root->AddComponent<Marker>();
            });
        }
    }
    // Asks for the load inside frame `frame`, before the frame's scene bookkeeping.
    std::shared_ptr<AsyncOperation> LoadDuringNextFrame(const char* name, LoadSceneMode mode) {
        std::shared_ptr<AsyncOperation> op;
        const int token = runtime.AddPollHook([&] { op = SceneManager::LoadSceneAsync("bundle", name, mode); });
        runtime.Step(0.1);
        runtime.RemoveHook(token);
        return op;
    }
    void Settle(const std::shared_ptr<AsyncOperation>& op) {
        ASSERT_TRUE(op);
        ASSERT_TRUE(runtime.RunUntil([&] { return op->IsDone(); }, 10));
    }
};

}  // namespace

TEST_F(SceneFixture, AnAdditiveLoadCompletesInALaterFrameAndCanBeAwaited) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int completedInFrame = 0;
    int routineResumedInFrame = 0;
    auto op = LoadDuringNextFrame("Popup", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->OnCompleted([&](AsyncOperation&) { completedInFrame = Time::frameCount; });
    host->StartRoutine([](std::shared_ptr<AsyncOperation> load, int& at) -> Routine {
        co_await load;
        at = Time::frameCount;
    }(op, routineResumedInFrame));
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Popup"));

    runtime.Step(0.1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completedInFrame, 2);
    EXPECT_EQ(routineResumedInFrame, 2);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Popup"));
    EXPECT_EQ(FindObjectOfType<Marker>()->startedInFrame, 2);
    EXPECT_EQ(host->gameObject()->scene(), SceneManager::GetLoadedScenes().front()) << "additive keeps what was there";
    EXPECT_TRUE(log.Contains(LogType::Log, "Loaded scene \"Popup\" of bundle \"bundle\""));
}

TEST_F(SceneFixture, HeldActivationStopsAtNinetyPercentAndBlocksLaterLoads) {
    auto first = SceneManager::LoadSceneAsync("bundle", "Map", LoadSceneMode::Additive);
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive);
    for (int i = 0; i < 5; ++i) runtime.Step(0.1);
    EXPECT_FALSE(first->IsDone());
    EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
    EXPECT_FALSE(second->IsDone());
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Map"));

    first->allowSceneActivation = true;
    runtime.Step(0.1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    auto scenes = SceneManager::GetLoadedScenes();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2]->name(), "Map");
    EXPECT_EQ(scenes.back()->name(), "Popup");
}

TEST_F(SceneFixture, ASingleLoadUnloadsEverySceneButKeptObjects) {
    Settle(SceneManager::LoadSceneAsync("bundle", "Map", LoadSceneMode::Single));
    Settle(SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive));
    GameObject* kept = GameObject::Create("kept");
    GameObject* keptChild = GameObject::Create("keptChild", kept);
    keptChild->AddComponent<Host>();
    DontDestroyOnLoad(keptChild);  // a child keeps its whole root
    Ref<GameObject> mapRoot(FindObjectOfType<Recorder>()->gameObject());
    j.clear();

    Settle(SceneManager::LoadSceneAsync("bundle", "Level", LoadSceneMode::Single));
    EXPECT_FALSE(mapRoot);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Map"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Popup"));
    ASSERT_EQ(SceneManager::GetLoadedScenes().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_NE(FindObjectOfType<Host>(), nullptr);
    EXPECT_EQ(kept->scene(), SceneManager::GetDontDestroyOnLoadScene());
    EXPECT_EQ(j, (Journal{"Map:OnDisable", "Map:OnDestroy", "Popup:OnDisable", "Popup:OnDestroy", "Level:Awake",
                          "Level:OnEnable", "Level:Start", "Level:Update", "Level:LateUpdate"}));
    EXPECT_TRUE(log.Contains(LogType::Log, "Unloaded scene \"Map\" of bundle \"bundle\""));
    EXPECT_TRUE(log.Contains(LogType::Log, "Unloaded scene \"Popup\" of bundle \"bundle\""));
}

TEST_F(SceneFixture, UnloadCompletesInALaterFrameAndUnknownScenesAreRefused) {
    Settle(SceneManager::LoadSceneAsync("bundle", "Popup", LoadSceneMode::Additive));
    auto unload = SceneManager::UnloadSceneAsync("Popup");
    ASSERT_TRUE(unload);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Popup"));
    runtime.Step(0.1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Popup"));
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);

    EXPECT_EQ(SceneManager::UnloadSceneAsync("Popup"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("bundle", "Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("other", "Popup"), nullptr) << "scenes are registered per bundle";
    EXPECT_TRUE(log.Contains(LogType::Error, "\"Nowhere\" of bundle \"bundle\""));
}

TEST_F(SceneFixture, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Host>();
    off->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Host>(), nullptr);
    EXPECT_NE(FindObjectOfType<Host>(true), nullptr);
    GameObject::Create("on")->AddComponent<Host>();
    EXPECT_EQ(FindObjectsOfType<Host>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Host>(true).size(), 2u);
}
