#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/testsupport/TempDir.h"
#include "presentation/ostrellocalization/Localization.h"

namespace PresentationTest {

// A clean text store, its own preferences folder and a chosen device locale for each test (the
// test main's reset hooks empty the store and forget the folder after each one).
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Configure({.dataDir = dir_.Path()});
        OstrelLocalization::UI::Localization::SetDebugTextsOverride(false);
        SetDeviceLocale("en_US.UTF-8");
    }
    void TearDown() override { unsetenv("LC_ALL"); }
    static void SetDeviceLocale(const char* locale) { setenv("LC_ALL", locale, 1); }
    static void Merge(const std::string& json) { OstrelLocalization::UI::Localization::AddLocalizationStrings(json); }
    static std::string StoredLanguage() {
        return Engine::PlayerPrefs::GetString(OstrelLocalization::UI::Localization::CURRENT_LANGUAGE_PREF_KEY);
    }

    Engine::Testing::TempDir dir_;
};

}  // namespace PresentationTest
