#pragma once
// The post effect's passes, in the order post.fx numbers them in its technique
// DifferedShade: the one table the set-up checks the effect against and the end of
// the frame draws from. A new pass is a row here and a pass in post.fx.
#include <cstddef>

#include "platform/gfx/device.h"

// What a pass draws into: both lighting targets (MRT2Specular, MRT2Diffuse), pp1 (the
// bright part of the lit frame), pp2 (its blur) or the back buffer.
enum class PostTarget : unsigned { kLighting, kBright, kBlurred, kBackBuffer, kCount };
// The light a pass draws: none (drawn once), each light at the cursor in turn, or the
// fixed light high over the level.
enum class PostLight : unsigned { kNone, kCursor, kFixed };

constexpr D3DCOLOR kPostBlack = 0xFF000000;

struct PostPass {
    PostLight light;
    PostTarget target;
    // Adds its colour to the target (one, one); else writes it unblended.
    bool adds;
    // The target's colour before its first pass of the frame: cleared to it when the
    // fill that leaves no trace is drawn.
    D3DCOLOR clear;
};

constexpr PostPass kPostPasses[] = {
    {PostLight::kCursor, PostTarget::kLighting, true, kPostBlack},
    {PostLight::kFixed, PostTarget::kLighting, true, kPostBlack},
    {PostLight::kNone, PostTarget::kBright, false, 0xFF00FF00},
    {PostLight::kNone, PostTarget::kBlurred, true, kPostBlack},
    {PostLight::kNone, PostTarget::kBackBuffer, true, kPostBlack},
};
constexpr unsigned kPostPassCount = sizeof kPostPasses / sizeof kPostPasses[0];

// The first pass into a target cleared black adds to black: adding to black is writing,
// done unblended since every pass writes alpha 1.
constexpr bool AddsOntoBlack(const PostPass& pass)
{
    return pass.adds && pass.clear == kPostBlack;
}

// Every pass covers its target with one full-screen quad, so its first pass leaves
// nothing of the clear when it writes, or adds to black. The clear is then spared.
constexpr bool CoversTheClear(const PostPass& pass)
{
    return !pass.adds || AddsOntoBlack(pass);
}
