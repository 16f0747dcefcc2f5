#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/app/KVAppLifecycleManager.h"
#include "framework/log/LogManagement.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/testsupport/LogFixture.h"

// A fresh frame loop on the manual clock with the app lifecycle manager, and the framework log.
class FrameFixture : public LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        Engine::Time::timeScale = 1.0f;
        KVKit::KVInstanceManager::Instance().Forget();
        manager = &KVKit::KVAppLifecycleManager::CreateIfMissing();
    }
    void TearDown() override {
        Engine::Time::timeScale = 1.0f;
        KVKit::KVInstanceManager::Instance().Forget();
        LogFixture::TearDown();
    }

    void Frame(double dt = 1.0 / 60.0) { runtime.Step(dt); }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) runtime.Step(dt);
    }

    static bool Logged(KVKit::LogLevel level, const std::string& part) {
        for (const auto& record : KVKit::LogManagement::Records())
            if (record.Level == level && record.Message.find(part) != std::string::npos) return true;
        return false;
    }
    static int CountLogged(const std::string& part) {
        int n = 0;
        for (const auto& record : KVKit::LogManagement::Records())
            if (record.Message.find(part) != std::string::npos) ++n;
        return n;
    }
    bool ConsoleHas(Engine::LogType type, const std::string& part) const {
        for (const auto& [t, text] : console)
            if (t == type && text.find(part) != std::string::npos) return true;
        return false;
    }

    Engine::Runtime runtime;
    KVKit::KVAppLifecycleManager* manager = nullptr;
};
