#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "world/hero_surface.h"

// Block colour words, 0x00BBGGRR (low byte red), and what each colour does. The world,
// the game, the hero and the tools all read the rules from the one table below.
namespace BlockColour {
constexpr uint32_t kGreen = 0x4A974B;
constexpr uint32_t kRed = 0x1B28C4;
constexpr uint32_t kWhite = 0xF2F3F2;
constexpr uint32_t kYellow = 0x2FCDF5;
constexpr uint32_t kBlue = 0xAB690D;
// What stone and goal blocks report, whatever colour they store.
constexpr uint32_t kStone = 0xFF6D6E6C;
constexpr uint32_t kGoal = 0xFFFFFFFF;

// The hero's top speed (px/s) in the air, and on stone and the goal, which give the
// surface of the colours without a rule of their own.
constexpr float kOtherHeroSpeed = 50.0f;

struct Rule {
    uint32_t word;
    bool anchors;     // a normal block storing it holds its group in place
    int surface;      // what the hero stands on on it (HeroSurface)
    float heroSpeed;  // his top speed there, px/s; colours of one surface share it
    bool drawn;       // new blocks draw their colour at random from these
    uint32_t next;    // what the colour cycle (the Space key) makes of it
};

// In the order new blocks draw their colour from.
inline constexpr Rule kRules[] = {
    {kGreen, false, HeroSurface::kGreen, 100.0f, true, kWhite},
    {kRed, false, HeroSurface::kRed, 10.0f, true, kGreen},
    {kWhite, false, HeroSurface::kWhite, 50.0f, true, kBlue},
    {kYellow, false, HeroSurface::kOtherBlock, 50.0f, true, kRed},
    {kBlue, true, HeroSurface::kOtherBlock, 50.0f, true, kYellow},
};

// The rule of a colour word; null for a word outside the table (stone, the goal).
constexpr const Rule* Find(uint32_t word)
{
    for (const Rule& rule : kRules)
        if (rule.word == word)
            return &rule;
    return nullptr;
}

constexpr bool Anchors(uint32_t word)
{
    const Rule* rule = Find(word);
    return rule != nullptr && rule->anchors;
}

// The hero's surface on a block reporting this word.
constexpr int SurfaceOf(uint32_t word)
{
    const Rule* rule = Find(word);
    return rule != nullptr ? rule->surface : HeroSurface::kOtherBlock;
}

// The hero's top speed on a surface (airborne too).
constexpr float HeroSpeedOn(int surface)
{
    for (const Rule& rule : kRules)
        if (rule.surface == surface)
            return rule.heroSpeed;
    return kOtherHeroSpeed;
}

// The drawn colours, in table order.
constexpr size_t CountDrawn()
{
    size_t count = 0;
    for (const Rule& rule : kRules)
        count += rule.drawn ? 1 : 0;
    return count;
}
constexpr std::array<uint32_t, CountDrawn()> DrawnWords()
{
    std::array<uint32_t, CountDrawn()> words{};
    size_t i = 0;
    for (const Rule& rule : kRules)
        if (rule.drawn)
            words[i++] = rule.word;
    return words;
}
inline constexpr std::array<uint32_t, CountDrawn()> kDrawn = DrawnWords();

// The cycle never leaves the table, and a surface has one speed. Words, not the rows'
// addresses, are compared: the sanitizer build cannot compare addresses at compile time.
constexpr bool InTable(uint32_t word)
{
    for (const Rule& rule : kRules)
        if (rule.word == word)
            return true;
    return false;
}
constexpr bool RulesAgree()
{
    for (const Rule& rule : kRules) {
        if (!InTable(rule.next) || HeroSpeedOn(rule.surface) != rule.heroSpeed)
            return false;
    }
    return HeroSpeedOn(HeroSurface::kOtherBlock) == kOtherHeroSpeed;
}
static_assert(RulesAgree(), "a colour cycles out of the table, or a surface has two speeds");
}  // namespace BlockColour
