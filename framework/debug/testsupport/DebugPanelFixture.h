#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "engine/testsupport/TempDir.h"
#include "framework/app/BuildConfig.h"
#include "framework/debug/KVDebugCanvasTemplate.h"
#include "framework/debug/KVDebugUI.h"
#include "framework/log/DebugLogConfig.h"
#include "framework/log/KVDebug.h"
#include "framework/testsupport/LogFixture.h"

// A frame loop, a fresh framework log and a resources folder of the test's own holding the build
// and debug-log configurations; MakeCanvas builds the debug canvas from its template. The
// template, the resources folder and the configurations read from it are put back by the test
// main's reset hooks.
class DebugPanelFixture : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        Engine::Resources::SetRoot(dir.Path());
        WriteConfigs(/*release=*/false, /*debugTools=*/true, /*logToRemote=*/false);
    }
    void TearDown() override {
        KVKit::KVDebug::SetLogsRefresher(nullptr);
        KVKit::KVDebugUI::LocalTimeOfDay = nullptr;
        KVKit::KVDebugUI::FatalError = nullptr;
        KVKit::KVDebugUI::instance.Reset();
        KVKit::KVDebugUI::adsConfig.clear();
        KVKit::KVDebugUI::adsConfigParsed.clear();
        LogFixture::TearDown();
    }

    void WriteConfigs(bool release, bool debugTools, bool logToRemote, bool stopwatch = false) {
        std::ofstream(dir / "BuildConfig.json")
            << "{\"isRelease\":" << (release ? "true" : "false")
            << ",\"debugTools\":" << (debugTools ? "true" : "false")
            << ",\"debugStopwatch\":" << (stopwatch ? "true" : "false") << ",\"buildString\":\"dev-42\"}";
        std::ofstream(dir / "DebugLogConfig.json")
            << "{\"AnchorPosition\":\"BottomRight\",\"LogToDataDog\":" << (logToRemote ? "true" : "false") << "}";
        KVKit::BuildConfig::ResetCache();
        KVKit::DebugLogConfig::ResetCache();
    }

    // The panel after its first frame (creation, start and the first refresh have run).
    KVKit::KVDebugUI* MakeCanvas() {
        if (!KVKit::KVDebugCanvasTemplate::Register()) return nullptr;
        auto* panel = Engine::Instantiate<KVKit::KVDebugUI>(KVKit::KVDebugCanvasTemplate::NAME);
        Frame();
        return panel;
    }
    void Frame(double dt = Engine::Testing::kFrame) { runtime.Step(dt); }

    Engine::Testing::TempDir dir;
    Engine::Runtime runtime;
};
