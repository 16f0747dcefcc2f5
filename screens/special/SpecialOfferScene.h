#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Quintara::Special {

// The seasonal offer's card template (placed on the special map's strip and in the offer popup)
// and the offer popup scene ("popup-special-offer"/"PopupSpecialOffer").
class SpecialOfferScene {
public:
    static constexpr const char* OfferBlockTemplate = "MapSpecialOfferBlock";
    static constexpr const char* LimitedOfferLocaleKey = "SpecialOfferLimitedLocaleKey";
    static constexpr const char* DescriptionLocaleKey = "SpecialOfferDescriptionLocaleKey";
    static constexpr const char* ContentLocaleKey = "SpecialOfferContentLocaleKey";
    static constexpr const char* DisabledLocaleKey = "SpecialOfferEndedLocaleKey";
    static constexpr const char* EndsInLocaleKey = "SpecialOfferEndsInLocaleKey";
    static constexpr const char* BecomeVipLocaleKey = "SpecialOfferBecomeVipLocaleKey";

    static void RegisterTemplates();
    static void RegisterScenes();
    // The card's look, on the root of its template.
    static void BuildOfferBlock(Engine::GameObject& root);
};

}  // namespace Quintara::Special
