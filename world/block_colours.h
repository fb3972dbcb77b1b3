#pragma once
#include <cstdint>

// Block colour words, 0x00BBGGRR (low byte red).
namespace BlockColour {
constexpr uint32_t kGreen = 0x4A974B;
constexpr uint32_t kRed = 0x1B28C4;
constexpr uint32_t kWhite = 0xF2F3F2;
constexpr uint32_t kYellow = 0x2FCDF5;
constexpr uint32_t kBlue = 0xAB690D;
// What stone and goal blocks report, whatever colour they store.
constexpr uint32_t kStone = 0xFF6D6E6C;
constexpr uint32_t kGoal = 0xFFFFFFFF;
}  // namespace BlockColour
