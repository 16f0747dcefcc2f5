/*
 * Sets up the surroundings of a start-up test on construction and clears the registered services
 * on destruction. The constructor installs the recorder in the shared KVAnalytics instance and
 * registers the scene builders, but registers no services: the test adds those it needs. The test
 * then advances time with Frames and looks at the recorder.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/LogCapture.h"
#include "startup/services/GameServices.h"

namespace StartupTest {

// A frame loop on the manual clock, the service locator, an analytics recorder and the
// scenes the start-up tests open, each building one object named after the scene.
class StartupFixture {
public:
    StartupFixture() {
        recorder = std::make_shared<Quintara::Analytics::AnalyticsRecorder>();
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(recorder);
        for (const auto& [bundle, scene] :
             std::vector<std::pair<std::string, std::string>>{{"boot", "GameInitialization"},
                                                              {"map-classic", "MapClassic"},
                                                              {"nonogram", "Nonogram"},
                                                              {"popup-pause", "PopupPause"},
                                                              {"popup-rating", "PopupRating"},
                                                              {"loading-scene-transition", "LoadingSceneTransition"},
                                                              {"loading-inscene-action", "LoadingInSceneAction"}}) {
            // The builder copies the scene name because it is kept after the loop's list is gone.
            // Opening "PopupPause", for example, creates an object named "PopupPauseRoot".
            Engine::SceneManager::RegisterScene(
                bundle, scene, [scene](Engine::Scene&) { Engine::GameObject::Create(scene + "Root"); });
        }
    }
    // A destructor body runs before the members are destroyed, so services are released while the
    // runtime still exists.
    ~StartupFixture() { Quintara::ServiceLocator::GameServices::Clear(); }

    void Frames(int count = 2) { Engine::Testing::StepFrames(runtime, count); }

    // Declared first, so it exists before the constructor body registers scenes and is destroyed
    // after the fixture's hold on the recorder.
    Engine::Runtime runtime;
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> recorder;
};

}  // namespace StartupTest
