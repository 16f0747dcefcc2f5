/*
 * Builds pictures, icon buttons, text buttons and close buttons under one root object and reads
 * back their components, sizes, positions and colours. The fixture first loads the sprite bundle
 * that the build packed, since a builder's choices depend on whether a sprite exists and has
 * borders. No frame is stepped, so the tests see the state that the builders leave on return.
 */
#include "presentation/views/ScreenKit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiSpriteNames.h"
#include "presentation/art/UiSprites.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/TextLocalize.h"

namespace {

using namespace Quintara::UI;
using Quintara::Art::UiSpriteNames;
using Quintara::Art::UiSprites;
using Quintara::Art::UiStyle;

const std::filesystem::path kBuiltBundle =
    std::filesystem::path(QUINTARA_BUILT_CONTENT_DIR) / "bundles" / UiSprites::kBundleName;
// The fallback cases hold only while the bundle has no sprite of this name.
constexpr const char* kMissingSprite = "no-such-sprite";

class ScreenKitTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a bundle that does not load is
    // reported here and not as a string of wrong sprites.
    void SetUp() override { ASSERT_TRUE(UiSprites::LoadFrom(kBuiltBundle)) << "the build packs " << kBuiltBundle; }

    Engine::Runtime runtime;
    Engine::Testing::LogCapture log;  // a missing sprite is logged
    // Members initialise in the order declared, so the runtime exists and the log is being
    // captured before this object is created.
    Engine::GameObject* root = Engine::GameObject::Create("Root");
};

TEST_F(ScreenKitTest, ASpriteStretchesOverItsBordersKeepsItsShapeWithoutThemAndIsAPlainColourWhenMissing) {
    struct Case {
        std::string_view sprite;
        bool hasSprite;
        Engine::Image::Type type;
        bool preserveAspect;
    };
    // One sprite with borders, one without and one absent. Only the borderless one keeps its
    // aspect; the absent one leaves a null sprite, so the tint checked below is all there is to
    // show.
    for (const Case c : {Case{UiSpriteNames::Panel, true, Engine::Image::Type::Sliced, false},
                         Case{UiSpriteNames::IconPause, true, Engine::Image::Type::Simple, true},
                         Case{kMissingSprite, false, Engine::Image::Type::Simple, false}}) {
        SCOPED_TRACE(std::string(c.sprite));
        auto& image = SpriteImage(Element(*root, "Image", {0, 0}, {100, 100}), c.sprite, UiStyle::Accent);
        EXPECT_EQ(image.sprite != nullptr, c.hasSprite);
        EXPECT_EQ(image.type, c.type);
        EXPECT_EQ(image.preserveAspect, c.preserveAspect);
        EXPECT_EQ(image.color, UiStyle::Accent);
        EXPECT_FALSE(image.raycastTarget) << "a picture takes no touches";
    }
}

TEST_F(ScreenKitTest, AnIconButtonWithoutItsSpriteShowsItsFallbackTextOrElseItsTintedImage) {
    // With a fallback given, the glyph is a text object in place of an image, and SetGlyphColor
    // must recolour that too.
    auto& withText =
        IconButton(*root, "WithText", {0, 0}, kMissingSprite, UiStyle::Secondary, UiStyle::Ink, {.fallback = "?"});
    auto* glyph = ButtonGlyph(withText);
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(glyph->GetComponent<Engine::Text>(), nullptr);
    EXPECT_EQ(glyph->GetComponent<Engine::Text>()->text, "?");
    SetGlyphColor(*glyph, UiStyle::Danger);
    EXPECT_EQ(glyph->GetComponent<Engine::Text>()->color, UiStyle::Danger);

    // Without a fallback the glyph stays an image with no sprite, still tinted and at the full
    // icon size.
    auto& withImage = IconButton(*root, "WithImage", {0, 0}, kMissingSprite, UiStyle::Secondary, UiStyle::Ink);
    glyph = ButtonGlyph(withImage);
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(glyph->GetComponent<Engine::Image>(), nullptr);
    EXPECT_EQ(glyph->GetComponent<Engine::Text>(), nullptr);
    EXPECT_EQ(glyph->GetComponent<Engine::Image>()->color, UiStyle::Ink);
    EXPECT_EQ(glyph->rectTransform.sizeDelta, Engine::Vector2(UiStyle::IconGlyphSize, UiStyle::IconGlyphSize));
    EXPECT_EQ(glyph->rectTransform.anchoredPosition, Engine::Vector2(0, UiStyle::ButtonFaceLift))
        << "on the button's face, over its lip";
}

TEST_F(ScreenKitTest, ATextButtonLabelsItsFaceOnlyWithAKeyInTheRoomItsBackingLeaves) {
    // The last argument is the total taken off the face's width and height, not an amount per
    // side: the label is 60 narrower and 70 lower than the button.
    auto& labelled = TextButton(*root, "Labelled", {0, 0}, UiStyle::PopupButton, UiStyle::Primary, "SomeLocaleKey",
                                UiStyle::ButtonSize, UiStyle::OnColour, {60, 70});
    auto* label = ButtonLabel(labelled);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->rectTransform.sizeDelta,
              Engine::Vector2(UiStyle::PopupButtonWidth - 60, UiStyle::PopupButtonHeight - 70));
    EXPECT_EQ(label->gameObject()->rectTransform.anchoredPosition, Engine::Vector2(0, UiStyle::ButtonFaceLift));
    auto* localize = label->gameObject()->GetComponent<OstrelLocalization::UI::TextLocalize>();
    ASSERT_NE(localize, nullptr);
    EXPECT_EQ(localize->key, "SomeLocaleKey");

    // An empty key means no label object at all, yet the button still gets the shared pressed
    // colour.
    auto& bare = TextButton(*root, "Bare", {0, 0}, UiStyle::PopupButton, UiStyle::Primary, "", UiStyle::ButtonSize,
                            UiStyle::OnColour);
    EXPECT_EQ(ButtonLabel(bare), nullptr) << "its builder writes its own label";
    EXPECT_EQ(bare.colors.pressedColor, UiStyle::ButtonStates().pressedColor);
}

TEST_F(ScreenKitTest, ACloseButtonSitsItsInsetInFromItsCardsTopRightCorner) {
    auto& card = Element(*root, "Card", {0, 0}, {UiStyle::PopupWidth, 1000});
    auto& close = CloseButton(card);
    EXPECT_EQ(close.gameObject()->name, "CloseButton");
    // Positions count from the card's centre. With the default inset of 112 by 104, a card 1000
    // high puts the button at y = 500 - 104 = 396.
    EXPECT_EQ(close.gameObject()->rectTransform.anchoredPosition,
              Engine::Vector2(UiStyle::PopupWidth / 2 - 112, 500 - 104));
    auto& nearer = CloseButton(card, {104, 96});
    EXPECT_EQ(nearer.gameObject()->rectTransform.anchoredPosition,
              Engine::Vector2(UiStyle::PopupWidth / 2 - 104, 500 - 96));
}

}  // namespace
