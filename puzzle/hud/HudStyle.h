#pragma once
#include "engine/render/IRenderer.h"

namespace Quintara::Nonogram::HudStyle {

// The level screen's colours and sizes in canvas units (1080 x 1920 reference, portrait).
inline const Engine::Color Ink = Engine::ColorFromBytes(44, 52, 74);
inline const Engine::Color InkSoft = Engine::ColorFromBytes(104, 112, 136);
inline const Engine::Color Bar = Engine::ColorFromBytes(255, 252, 246);
inline const Engine::Color Button = Engine::ColorFromBytes(236, 232, 246);
inline const Engine::Color Accent = Engine::ColorFromBytes(110, 96, 214);
inline const Engine::Color AccentText = Engine::ColorFromBytes(255, 255, 255);
inline const Engine::Color Positive = Engine::ColorFromBytes(76, 170, 110);
inline const Engine::Color Danger = Engine::ColorFromBytes(226, 86, 96);
inline const Engine::Color Coin = Engine::ColorFromBytes(240, 184, 48);
inline const Engine::Color Life = Engine::ColorFromBytes(232, 78, 102);
inline const Engine::Color LifeLost = Engine::ColorFromBytes(222, 216, 228);
inline const Engine::Color BackgroundDefault = Engine::ColorFromBytes(236, 240, 250);
inline const Engine::Color BackgroundPencil = Engine::ColorFromBytes(232, 236, 252);
inline const Engine::Color BackgroundCross = Engine::ColorFromBytes(250, 236, 238);
inline const Engine::Color Backdrop{0.08f, 0.09f, 0.14f, 0.6f};
inline const Engine::Color Panel = Engine::ColorFromBytes(255, 252, 246);

constexpr float TopBarHeight = 280.0f;     // as LevelHud::TopBarHeight
constexpr float BottomBarHeight = 300.0f;  // as LevelHud::BottomBarHeight
constexpr float IconButton = 130.0f;
constexpr int TitleSize = 48;
constexpr int BodySize = 40;
constexpr int SmallSize = 34;

}  // namespace Quintara::Nonogram::HudStyle
