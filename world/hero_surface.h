#pragma once

// What the hero stands on, as the contact rules tell him.
namespace HeroSurface {
constexpr int kWhite = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;
constexpr int kOtherBlock = 3;
constexpr int kAirborne = 4;
}  // namespace HeroSurface
