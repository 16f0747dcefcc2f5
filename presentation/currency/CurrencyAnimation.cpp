/*
 * Builds the coin-flight service in code and starts flights between a screen point and the current
 * counter. Instantiate registers the templates, creates the object and returns a wrapper that
 * holds it weakly. Counters sit in a list whose last living entry is the current one. A play call
 * reads that entry once, fills the parameters and hands them to CurrencyToTarget, which runs the
 * flight as a child of the service object. Disposing the service therefore also ends the flights
 * still under way.
 */
#include "presentation/currency/CurrencyAnimation.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/currency/CurrencySoundNames.h"
#include "presentation/currency/CurrencyToTarget.h"
#include "presentation/timeline/CurrencyToTargetExtensionClip.h"
#include "presentation/timeline/CurrencyToTargetExtensionTrack.h"

namespace Quintara::Currency {

namespace {

constexpr const char* kNoHolder = "Attempted to get currency holder instance when none exist.";
constexpr const char* kDeletedHolder = "Attempted to get deleted currency holder instance.";

// What the service locator holds: it reaches the object through a weak handle, so a caller that
// outlives it (destroyed with the app or disposed) sees no counter and gets its flights' ends.
class CurrencyAnimationRef : public ICurrencyAnimation {
public:
    explicit CurrencyAnimationRef(CurrencyAnimation& animation) : animation_(&animation) {}
    // With the object gone the callback runs at once, inside this call, so a caller waiting for
    // the coins is not left hanging.
    void PlayCurrencyConsumingAnimation(int amount, Engine::GameObject* to, std::function<void()> done) override {
        if (animation_)
            animation_->PlayCurrencyConsumingAnimation(amount, to, std::move(done));
        else if (done)
            done();
    }
    void PlayCurrencyEarningAnimation(int amount, Engine::GameObject* from, std::function<void()> done) override {
        if (animation_)
            animation_->PlayCurrencyEarningAnimation(amount, from, std::move(done));
        else if (done)
            done();
    }
    void RegisterCurrencyHolder(CurrencyHolderGraphics& holder) override {
        if (animation_) animation_->RegisterCurrencyHolder(holder);
    }
    void DeregisterCurrencyHolder(CurrencyHolderGraphics& holder) override {
        if (animation_) animation_->DeregisterCurrencyHolder(holder);
    }
    CurrencyHolderGraphics& GetCurrentHolder() override {
        // A reference cannot stand for "no counter", so a vanished service throws the same
        // exception type and text as an empty counter list.
        if (!animation_) throw std::out_of_range(kNoHolder);
        return animation_->GetCurrentHolder();
    }
    void Dispose() override {
        if (animation_) animation_->Dispose();
    }

private:
    // Reads as null once the object is destroyed; each method above tests it before use.
    Engine::Ref<CurrencyAnimation> animation_;
};

// A name that already has a template keeps it, so calling Instantiate again registers nothing
// twice.
void RegisterTemplates() {
    using Self = CurrencyAnimation;
    if (!Engine::Prefabs::Has(Self::assetPath)) Engine::Prefabs::Register(Self::assetPath, &Self::BuildTemplate);
    if (!Engine::Prefabs::Has(Self::CoinTemplateName))
        Engine::Prefabs::Register(Self::CoinTemplateName, &Self::BuildCoin);
    if (!Engine::Prefabs::Has(Self::FlightTemplateName))
        Engine::Prefabs::Register(Self::FlightTemplateName, &Self::BuildFlight);
}

}  // namespace

// The templates must be registered before the object is built from assetPath. Throws when that
// template yields no CurrencyAnimation component.
std::shared_ptr<ICurrencyAnimation> CurrencyAnimation::Instantiate() {
    RegisterTemplates();
    auto* animation = Engine::Instantiate<CurrencyAnimation>(assetPath);
    if (!animation) throw std::runtime_error("CurrencyAnimation: the template " + assetPath + " has no service");
    return std::make_shared<CurrencyAnimationRef>(*animation);
}

void CurrencyAnimation::BuildTemplate(Engine::GameObject& root) {
    root.AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
    auto* container = Engine::GameObject::Create("CurrencyContainer", &root);
    // Anchored from corner to corner with no size of its own, the container covers the whole
    // canvas.
    container->rectTransform.anchorMin = {0, 0};
    container->rectTransform.anchorMax = {1, 1};
    container->rectTransform.sizeDelta = {0, 0};
    auto* animation = root.AddComponent<CurrencyAnimation>();
    animation->currencyContainer = Engine::Ref<Engine::GameObject>(container);
    // The service stores template names, not objects; they are handed on with each flight and must
    // match the names used in RegisterTemplates.
    animation->coinTemplate = CoinTemplateName;
    animation->currencyToTargetTemplate = FlightTemplateName;
}

void CurrencyAnimation::BuildCoin(Engine::GameObject& root) {
    root.rectTransform.sizeDelta = {96, 96};
    auto* image = root.AddComponent<Engine::Image>();
    // Coins fly above the screens, so they must not catch input meant for the buttons below.
    image->raycastTarget = false;
    if (auto sprite = Art::UiSprites::Get(Art::UiSpriteNames::Coin)) {
        image->sprite = std::move(sprite);
        // White leaves the sprite's own colours unchanged; without a sprite the plain image is
        // tinted gold instead.
        image->color = Engine::Color::white();
    } else {
        image->color = Art::UiStyle::Gold;
    }
}

void CurrencyAnimation::BuildFlight(Engine::GameObject& root) {
    // Each flight builds its own timeline, so two flights at once never share clip values.
    auto timeline = std::make_shared<Engine::TimelineAsset>();
    timeline->name = "CurrencyToTarget";
    auto clip = std::make_shared<Timeline::CurrencyToTargetExtensionClip>();
    clip->SpreadTimePercentage = FlightSpreadPercentage;
    clip->SpreadDistance = 100.0f;
    clip->CoinCollectSound = {CurrencySoundNames::CoinCollectSound};
    // The track must carry CurrencyToTarget::TrackName, because Clip() finds the clip by that
    // name. Under another name the flight would play without its parameters.
    timeline->AddTrack<Timeline::CurrencyToTargetExtensionTrack>(CurrencyToTarget::TrackName)
        .AddClip(clip, 0.0, FlightSeconds, "CurrencyToTarget");
    auto* director = root.AddComponent<Engine::TimelineDirector>();
    director->playableAsset = std::move(timeline);
    auto* flight = root.AddComponent<CurrencyToTarget>();
    // Without this reference StartAnimation logs an error and ends the flight immediately.
    flight->director = Engine::Ref<Engine::TimelineDirector>(director);
}

void CurrencyAnimation::Awake() { Engine::DontDestroyOnLoad(gameObject()); }

// Adds at the end, which makes this counter the current one. Duplicates are not filtered: a
// counter registered twice needs two deregistrations.
void CurrencyAnimation::RegisterCurrencyHolder(CurrencyHolderGraphics& currencyHolder) {
    holders.emplace_back(&currencyHolder);
}

// Removes the first matching entry only, and does nothing when there is none. With the entries A,
// B, A, deregistering A leaves B, A, so A is still the current counter.
void CurrencyAnimation::DeregisterCurrencyHolder(CurrencyHolderGraphics& currencyHolder) {
    const auto it = std::find_if(holders.begin(), holders.end(),
                                 [&](const auto& holder) { return holder.Get() == &currencyHolder; });
    if (it != holders.end()) holders.erase(it);
}

// Looks from the newest entry backwards and drops destroyed counters on the way, with one warning
// for each. With B, A and A destroyed, A is popped and B returned. A destroyed counter further
// down stays in the list until it becomes the last entry.
CurrencyHolderGraphics& CurrencyAnimation::GetCurrentHolder() {
    while (!holders.empty()) {
        if (auto* holder = holders.back().Get()) return *holder;
        holders.pop_back();
        Engine::Debug::LogWarning(kDeletedHolder);
    }
    throw std::out_of_range(kNoHolder);
}

// Turns the exception into null, since a missing counter must not keep a flight from playing or
// calling back.
CurrencyHolderGraphics* CurrencyAnimation::CurrentHolderOrNone() {
    try {
        return &GetCurrentHolder();
    } catch (const std::out_of_range& error) {
        Engine::Debug::LogWarning(std::string("[CurrencyAnimation] ") + error.what() + " The coins fly without one.");
        return nullptr;
    }
}

// The counter is chosen here, when the flight starts; one enabled later does not redirect coins
// already flying.
void CurrencyAnimation::PlayCurrencyEarningAnimation(int amount, Engine::GameObject* from,
                                                     std::function<void()> onCompleteCallback) {
    auto* holder = CurrentHolderOrNone();
    CurrencyToTargetParams params;
    params.CurrencyDelta = amount;
    params.IsConsumingCurrency = false;
    params.OnComplete = std::move(onCompleteCallback);
    params.InitialPosition = Engine::Ref<Engine::GameObject>(from);
    // Without a counter the target stays empty, which the flight takes as the middle of the
    // screen.
    if (holder) params.TargetPosition = holder->CurrencyIcon;
    params.HolderGraphics = Engine::Ref<CurrencyHolderGraphics>(holder);
    params.ParticleContainer = currencyContainer;
    params.ParticleTemplate = coinTemplate;
    // The service object is the parent, so the flight is kept across scene loads with it and
    // destroyed with it.
    CurrencyToTarget::PlayCurrencyToTarget(currencyToTargetTemplate, gameObject(), std::move(params));
}

// The mirror of the earning flight: the counter's icon is the start and the given object the
// target. The amount is passed on as given; the direction travels in IsConsumingCurrency.
void CurrencyAnimation::PlayCurrencyConsumingAnimation(int amount, Engine::GameObject* to,
                                                       std::function<void()> onCompleteCallback) {
    auto* holder = CurrentHolderOrNone();
    CurrencyToTargetParams params;
    params.CurrencyDelta = amount;
    params.IsConsumingCurrency = true;
    params.OnComplete = std::move(onCompleteCallback);
    if (holder) params.InitialPosition = holder->CurrencyIcon;
    params.TargetPosition = Engine::Ref<Engine::GameObject>(to);
    params.HolderGraphics = Engine::Ref<CurrencyHolderGraphics>(holder);
    params.ParticleContainer = currencyContainer;
    params.ParticleTemplate = coinTemplate;
    CurrencyToTarget::PlayCurrencyToTarget(currencyToTargetTemplate, gameObject(), std::move(params));
}

// Flights under the object are destroyed with it, and each then reports its end from OnDestroy.
void CurrencyAnimation::Dispose() {
    // Nothing to let go of beyond the object: the content is built in code, not read from a bundle.
    if (gameObject()) Engine::Destroy(gameObject());
}

}  // namespace Quintara::Currency
