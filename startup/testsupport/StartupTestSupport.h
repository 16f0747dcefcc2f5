#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsRecorder.h"
#include "analytics/KVAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "startup/services/GameServices.h"

namespace StartupTest {

// Collects engine log lines (and silences the echo) while it lives.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetEcho(false);
        token_ = Engine::Debug::AddListener(
            [this](Engine::LogType type, const std::string& text) { lines.emplace_back(type, text); });
    }
    ~LogCapture() {
        Engine::Debug::RemoveListener(token_);
        Engine::Debug::SetEcho(true);
    }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.second.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::pair<Engine::LogType, std::string>> lines;

private:
    int token_ = 0;
};

// A frame loop on the manual clock, an empty service locator, an analytics recorder and the
// scenes the start-up tests open, each building one object named after the scene.
class StartupFixture {
public:
    StartupFixture() {
        Quintara::ServiceLocator::GameServices::Clear();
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
            Engine::SceneManager::RegisterScene(
                bundle, scene, [scene](Engine::Scene&) { Engine::GameObject::Create(scene + "Root"); });
        }
    }
    ~StartupFixture() {
        Quintara::ServiceLocator::GameServices::Clear();
        Quintara::Analytics::KVAnalytics::Instance().SetRecorder(nullptr);
    }

    void Frames(int count = 2) {
        for (int i = 0; i < count; ++i) runtime.Step(1.0 / 60.0);
    }

    Engine::Runtime runtime;
    std::shared_ptr<Quintara::Analytics::AnalyticsRecorder> recorder;
};

}  // namespace StartupTest
