/*
 * Registers and builds the notice about unreadable game files. Register ties the builder to the
 * scene's name, so it has to run before the scene is opened; on loading, the builder lays out a
 * full background, the card and two labels, and takes their wording from Text.
 */
#include "screens/popups/DamagedFilesScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/art/UiStyle.h"
#include "presentation/ostrellocalization/Localization.h"
#include "presentation/views/ScreenKit.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"

namespace Quintara::Popups {

namespace {

using Art::UiStyle;
using namespace UI;

constexpr float kCardWidth = UiStyle::PopupWidth;
constexpr float kCardHeight = 640;
constexpr float kShadowDrop = 16;
constexpr float kBandHeight = 24;

void BuildDamagedFiles(Engine::Scene& scene) {
    auto* root = scene.CreateRoot(Constants::SceneNames::DamagedFiles);
    root->AddComponent<Engine::Canvas>();
    // Takes every touch: nothing behind it is there to play.
    Fill(Stretched(*root, "Background"), UiStyle::Background, true);

    // The card with its flat shadow, and a danger band along its top: plain colours, no sprite,
    // so that they draw when the sprites are the damaged files.
    Fill(Element(*root, "Shadow", {0, -kShadowDrop}, {kCardWidth, kCardHeight}), UiStyle::Shadow);
    // Made after the shadow so that it covers it, leaving a strip of 16 visible below.
    auto& card = Element(*root, "Card", {0, 0}, {kCardWidth, kCardHeight});
    Fill(card, UiStyle::Board);
    // The centre is 640 / 2 - 24 / 2 = 308, so the band's upper edge meets the card's at 320.
    Fill(Element(card, "Band", {0, kCardHeight / 2 - kBandHeight / 2}, {kCardWidth, kBandHeight}), UiStyle::Danger);

    const float inner = kCardWidth - 2 * UiStyle::PopupPadding;
    auto& title = Label(card, "Title", {0, 150}, {inner, 180}, UiStyle::TitleSize, UiStyle::Ink, Face::Bold);
    title.text = DamagedFilesScene::Text(DamagedFilesScene::TitleKey, DamagedFilesScene::FallbackTitle);
    // Reaches from -260 to 20, clear of the title, which starts at 60.
    auto& message = Label(card, "Message", {0, -120}, {inner, 280}, UiStyle::BodySize, UiStyle::InkSoft);
    message.text = DamagedFilesScene::Text(DamagedFilesScene::MessageKey, DamagedFilesScene::FallbackMessage);
}

}  // namespace

std::string DamagedFilesScene::Text(const std::string& key, const std::string& fallback) {
    using OstrelLocalization::UI::Localization;
    // Initialization is asked first, as the texts may themselves be what failed to load.
    if (!Localization::IsInit() || !Localization::Contains(key)) return fallback;
    const auto text = Localization::Get(key);
    // A key that is present but has an empty text also gets the fallback, so no label stays blank.
    return text && !text->empty() ? *text : fallback;
}

void DamagedFilesScene::Register() {
    Engine::SceneManager::RegisterScene(Constants::AssetBundleNames::DamagedFiles, Constants::SceneNames::DamagedFiles,
                                        &BuildDamagedFiles);
}

}  // namespace Quintara::Popups
