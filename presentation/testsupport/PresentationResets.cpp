// The presentation layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "presentation/ads/NonogramBannerLayout.h"
#include "presentation/art/UiSprites.h"
#include "presentation/audio/AudioResources.h"
#include "presentation/ostrellocalization/Localization.h"

// Named on the link line of every program that links presentation_testsupport, so the linker
// keeps this file although no code refers to it.
extern "C" const bool quintara_presentation_test_resets = Engine::Testing::TestResets::Add(6, "presentation", [] {
    Quintara::Art::UiSprites::Reset();
    Quintara::Audio::AudioResources::ClearCache();
    OstrelLocalization::UI::Localization::Dispose();
    OstrelLocalization::UI::Localization::SetDebugTextsOverride(std::nullopt);
    Quintara::Ads::NonogramBannerLayout::IsBannerActive = false;
});
