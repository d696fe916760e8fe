#pragma once
// The interface's palette: parchment panels edged in brown, green buttons, amber
// bars on dark, the currency colours of the map's pictures.
#include "engine/core/Color.h"

namespace dusk::game::hud {

inline constexpr Color kInk = Color::FromRgba8(0x1b, 0x17, 0x26);
inline constexpr Color kPanel = Color::FromRgba8(0xf4, 0xe6, 0xc8);
inline constexpr Color kPanelEdge = Color::FromRgba8(0x6b, 0x4a, 0x2b);
inline constexpr Color kBarDark = Color::FromRgba8(0x2a, 0x24, 0x33, 0xe0);
inline constexpr Color kAmber = Color::FromRgba8(0xf2, 0xb2, 0x33);
inline constexpr Color kGreen = Color::FromRgba8(0x5c, 0xb8, 0x3a);
inline constexpr Color kGreenDark = Color::FromRgba8(0x2d, 0x6b, 0x1f);
inline constexpr Color kRed = Color::FromRgba8(0xd6, 0x45, 0x3a);
inline constexpr Color kIvory = Color::FromRgba8(0xf3, 0xea, 0xd7);
inline constexpr Color kSteel = Color::FromRgba8(0x8f, 0xa7, 0xc0);
inline constexpr Color kCyan = Color::FromRgba8(0x4f, 0xd1, 0xe8);
/// Over a locked menu button.
inline constexpr Color kLockedVeil = Color::FromRgba8(0x1b, 0x17, 0x26, 0xb0);

}  // namespace dusk::game::hud
