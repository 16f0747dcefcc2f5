// The screens layer's process-wide state, put back after every test
// (engine/testsupport/TestResets.h).
#include "engine/testsupport/TestResets.h"
#include "screens/daily/PopupPlayPastDaily.h"
#include "screens/map/ActivePackageMapButtonGraphics.h"
#include "screens/menubar/UISpecialMenuButton.h"
#include "screens/news/NewsLandingStep.h"
#include "screens/news/NewsProvider.h"
#include "screens/rating/RatingGraphics.h"
#include "screens/share/ScreenShareButtonGraphics.h"
#include "screens/shop/UIShopRewardedAd.h"
#include "screens/special/MapSpecialLoaderGraphics.h"
#include "screens/special/SpecialPackageOfferLandingFlow.h"
#include "screens/surprise/UISurpriseLevelButton.h"
#include "screens/survey/PopupSurveyGraphics.h"
#include "screens/survey/SurveyLandingStep.h"
#include "screens/vip/VipLifetimeOfferLandingStep.h"
#include "screens/webview/WebViewWrapper.h"

// Named on the link line of every program that links screens_testsupport, so the linker keeps
// this file although no code refers to it.
extern "C" const bool quintara_screens_test_resets = Engine::Testing::TestResets::Add(7, "screens", [] {
    Quintara::Map::ActivePackageMapButtonGraphics::ResetForTesting();
    // Static members outlive the test that set them, so arguments left here would be found by the
    // next test in the same process.
    Quintara::Daily::PopupPlayPastDaily::screenArgs.reset();
    // Back to true rather than false: a test that turned it off would otherwise change what later
    // tests start from.
    Quintara::MenuBar::UISpecialMenuButton::showCTAOnce = true;
    Quintara::News::NewsProvider::ResetForTesting();
    Quintara::News::NewsLandingStep::ResetForTesting();
    // The count runs across button objects, because it belongs to the class; from zero, a test can
    // reason about its own clicks alone.
    Quintara::Surprise::UISurpriseLevelButton::clicks = 0;
    // Each test starts with this switch on, so a test that needs packages not to count as bought
    // has to turn it off itself.
    Quintara::Special::MapSpecialLoaderGraphics::EverySpecialPackageCountsAsBought = true;
    Quintara::Special::SpecialPackageOfferLandingFlow::ResetForTesting();
    Quintara::Shop::UIShopRewardedAd::ResetForTesting();
    Quintara::Survey::SurveyLandingStep::ResetForTesting();
    Quintara::Vip::VipLifetimeOfferLandingStep::HasShownOnce = false;
    // Copied from the class's own default instead of a literal, so a changed default carries over
    // to the tests.
    Quintara::Survey::PopupSurveyGraphics::FinalUrl = Quintara::Survey::PopupSurveyGraphics::DefaultFinalUrl;
    // Removes a factory that a test installed, which may refer to objects that ended with that
    // test.
    WebView::HostedWebView::WebViewWrapper::SetFactory(nullptr);
    Quintara::Rating::RatingGraphics::ResetForTesting();
    Quintara::Share::ScreenShareButtonGraphics::ResetForTesting();
});
