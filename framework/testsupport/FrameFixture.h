/*
 * Lets a test advance time in steps of its own choosing and then search the framework log for what
 * happened. A fixture that overrides SetUp must call this one, as RemoteConfigTest does, or the
 * manager pointer stays null.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/testsupport/Frames.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/log/LogManagement.h"
#include "framework/testsupport/LogFixture.h"

// A fresh frame loop on the manual clock with the app lifecycle manager, and the framework log.
class FrameFixture : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        manager = &KVKit::KVAppLifecycleManager::CreateIfMissing();
    }

    void Frame(double dt = Engine::Testing::kFrame) { runtime.Step(dt); }
    void Frames(int n, double dt) { Engine::Testing::StepFrames(runtime, n, dt); }

    // The level must match exactly, while the text may stand anywhere in the message.
    static bool Logged(KVKit::LogLevel level, const std::string& part) {
        for (const auto& record : KVKit::LogManagement::Records())
            if (record.Level == level && record.Message.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts records of every level, and a record holding the text twice counts once.
    static int CountLogged(const std::string& part) {
        int n = 0;
        for (const auto& record : KVKit::LogManagement::Records())
            if (record.Message.find(part) != std::string::npos) ++n;
        return n;
    }

    Engine::Runtime runtime;
    KVKit::KVAppLifecycleManager* manager = nullptr;
};
