#pragma once
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/testsupport/TempDir.h"
#include "presentation/localization/Localization.h"

namespace PresentationTest {

// Records engine-console lines (and silences the echo) while it lives.
class LogLines {
public:
    LogLines() {
        Engine::Debug::SetEcho(false);
        token_ = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(type, text);
        });
    }
    ~LogLines() {
        Engine::Debug::RemoveListener(token_);
        Engine::Debug::SetEcho(true);
    }
    int Count(Engine::LogType type, const std::string& part) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [t, text] : lines_)
            if (t == type && text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Contains(Engine::LogType type, const std::string& part) const { return Count(type, part) > 0; }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return lines_.empty();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Engine::LogType, std::string>> lines_;
    int token_ = 0;
};

// A clean text store, its own preferences folder and a chosen device locale for each test.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Configure({.dataDir = dir_.Path()});
        Engine::PlayerPrefs::Unload();
        OstrelLocalization::UI::Localization::Dispose();
        OstrelLocalization::UI::Localization::SetDebugTextsOverride(false);
        SetDeviceLocale("en_US.UTF-8");
    }
    void TearDown() override {
        OstrelLocalization::UI::Localization::Dispose();
        OstrelLocalization::UI::Localization::SetDebugTextsOverride(std::nullopt);
        Engine::PlayerPrefs::Unload();
        Engine::Application::Configure({});
        unsetenv("LC_ALL");
    }
    static void SetDeviceLocale(const char* locale) { setenv("LC_ALL", locale, 1); }
    static void Merge(const std::string& json) { OstrelLocalization::UI::Localization::AddLocalizationStrings(json); }
    static std::string StoredLanguage() {
        return Engine::PlayerPrefs::GetString(OstrelLocalization::UI::Localization::CURRENT_LANGUAGE_PREF_KEY);
    }

    Engine::Testing::TempDir dir_;
};

}  // namespace PresentationTest
