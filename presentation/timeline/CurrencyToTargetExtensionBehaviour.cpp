/*
 * Shows a currency change as coins that spread from one point and fly to another. OnGraphStart
 * fixes both points, builds the coins and draws a spread point for each; ProcessFrame asks PlaceOf
 * where each coin belongs at the frame's time and moves it there. coinObjects and
 * coinSpreadPositions are matched by index, so they must be filled and cleared together. A
 * restart, a stop and the destructor all clean up through DestroyCoins.
 */
#include "presentation/timeline/CurrencyToTargetExtensionBehaviour.h"

#include <algorithm>
#include <random>

#include "engine/core/Prefabs.h"
#include "engine/ui/RectLayout.h"
#include "presentation/audio/IAudioGameService.h"
#include "presentation/currency/CurrencyHolderGraphics.h"
#include "startup/services/GameServices.h"

namespace Quintara::Timeline {

namespace {

Engine::Vector2 Lerp(Engine::Vector2 a, Engine::Vector2 b, double f) {
    const float k = static_cast<float>(std::clamp(f, 0.0, 1.0));
    return a + (b - a) * k;
}

// One generator for all flights, seeded on first use.
std::minstd_rand& Random() {
    static std::minstd_rand random{std::random_device{}()};
    return random;
}

}  // namespace

CurrencyToTargetExtensionBehaviour::~CurrencyToTargetExtensionBehaviour() { DestroyCoins(); }

int CurrencyToTargetExtensionBehaviour::CoinCount(int currencyDelta, bool consuming) {
    const int per = consuming ? ConsumingConvertionAmount : EarningConvertionAmount;
    // The division drops the remainder: 50 earned gives 25 coins, 50 spent gives 2, and 10 spent
    // gives 0, which is raised to 1.
    return std::max(1, std::min(MaxConvertionAmount, currencyDelta / per));
}

CurrencyToTargetExtensionBehaviour::CoinPlace CurrencyToTargetExtensionBehaviour::PlaceOf(int index, int count,
                                                                                          double t, double d, float p,
                                                                                          Engine::Vector2 start,
                                                                                          Engine::Vector2 spread,
                                                                                          Engine::Vector2 finish) {
    const double open = p * d;
    const double n = std::max(1, count);
    // The flight gets what is left after the spreading and the last coin's wait, less 1% so that
    // the last coin lands before the clip ends. With d = 5, p = 0.4 and 4 coins, open is 2, the
    // last wait 2 and fly 0.99: coin 0 lands at 3.49 and coin 3 at 4.99.
    const double fly = (d - open - (open * (n - 1) / n + 0.5)) * 0.99;
    if (t <= open) return {open > 0.0 ? Lerp(start, spread, t / open) : spread, false};
    const double wait = open * index / n + 0.5;
    if (t <= open + wait) return {spread, false};
    // Reached only with t past the wait, so the test can hold only when fly is above zero and the
    // division is sound.
    if (t < open + wait + fly) return {Lerp(spread, finish, (t - open - wait) / fly), false};
    return {finish, true};
}

Engine::Vector2 CurrencyToTargetExtensionBehaviour::PointOf(const Engine::GameObject* reference,
                                                            Engine::Vector2 centre) {
    if (!reference) return centre;
    const auto rect = Engine::RectLayout::CanvasRectOf(*reference);
    return rect ? rect->center() : centre;
}

void CurrencyToTargetExtensionBehaviour::Place(Engine::GameObject& coin, Engine::Vector2 point) {
    Engine::Vector2 origin{0, 0};
    if (ParticleContainer)
        if (const auto rect = Engine::RectLayout::CanvasRectOf(*ParticleContainer)) origin = {rect->x, rect->y};
    // The coin's anchors are at 0, 0, so its position counts from the container's corner and the
    // canvas point has to be shifted by that corner.
    coin.rectTransform.anchoredPosition = point - origin;
}

void CurrencyToTargetExtensionBehaviour::OnGraphStart(const Engine::ClipFrame& /*frame*/) {
    DestroyCoins();
    Engine::Vector2 centre{0, 0};
    if (ParticleContainer)
        if (const auto rect = Engine::RectLayout::CanvasRectOf(*ParticleContainer)) centre = rect->center();
    screenStartingPoint = PointOf(InitialPosition.Get(), centre);
    screenFinishingPoint = PointOf(TargetPosition.Get(), centre);
    const int count = CoinCount(CurrencyDelta, IsConsumingCurrency);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Without a container or a template name no coin is built.
    for (int i = 0; i < count && ParticleContainer && !ParticleTemplate.empty(); ++i) {
        auto* coin = Engine::Instantiate(ParticleTemplate, ParticleContainer.Get());
        if (!coin) break;
        coin->rectTransform.anchorMin = coin->rectTransform.anchorMax = {0, 0};
        coin->rectTransform.localScale = {0.75f, 0.75f};
        Place(*coin, screenStartingPoint);
        Engine::Vector2 v{unit(Random()), unit(Random())};
        // A draw outside the unit circle is pulled back to its rim, so no coin spreads further
        // than SpreadDistance.
        if (v.Magnitude() > 1.0f) v = v / v.Magnitude();
        coinObjects.emplace_back(coin);
        coinSpreadPositions.push_back(screenStartingPoint + v * SpreadDistance);
    }
    // Spending updates the shown amount at the start; earning waits until coin 0, which has the
    // shortest wait, lands.
    if (IsConsumingCurrency) RefreshHolder();
}

void CurrencyToTargetExtensionBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* /*binding*/) {
    const int count = static_cast<int>(coinObjects.size());
    for (int i = 0; i < count; ++i) {
        auto& coin = coinObjects[i];
        // Landed coins are inactive and are skipped here, so each plays its sound once.
        if (!coin || !coin->activeSelf()) continue;
        const auto place = PlaceOf(i, count, frame.time, frame.duration, DivisionPercentage, screenStartingPoint,
                                   coinSpreadPositions[i], screenFinishingPoint);
        Place(*coin, place.position);
        if (!place.landed) continue;
        coin->SetActive(false);
        if (auto audio = ServiceLocator::GameServices::GetService<Audio::IAudioGameService>();
            audio && !CoinCollectSound.Name.empty())
            audio->PlayAudio(CoinCollectSound.Name, true);
        if (i == 0 && !IsConsumingCurrency) RefreshHolder();
    }
}

void CurrencyToTargetExtensionBehaviour::OnGraphStop(const Engine::ClipFrame& /*frame*/) { DestroyCoins(); }

void CurrencyToTargetExtensionBehaviour::RefreshHolder() {
    if (CurrencyHolder) CurrencyHolder->UpdateCurrencyValue();
}

void CurrencyToTargetExtensionBehaviour::DestroyCoins() {
    // A coin may already be gone, so each reference is checked first.
    for (auto it = coinObjects.rbegin(); it != coinObjects.rend(); ++it)
        if (*it) Engine::Destroy(it->Get());
    coinObjects.clear();
    coinSpreadPositions.clear();
}

}  // namespace Quintara::Timeline
