// Where each picture of the shipped scenes stands. Layers 1 to 4 move with the parallax
// tiles behind them, more slowly than the level the farther they are, so each needs
// pictures only over the stretch of its own that the camera crosses: about 2400 px for
// the sky (layer 4) up to the whole 8192 px for the foreground (layer 0).
#include "tools/scene/scene_layout.h"

namespace {

// The pictures of the stand-in sprite set.
enum Picture {
    kCloud = 1,
    kCloudPair,
    kTree,
    kPine,
    kBush,
    kFlowers,
    kRock,
    kIsland,
    kBird,
    kSun,
    kLeaves,
    kBalloon,     // the intro's actors, 12 to 14
    kSkyIsland,
    kRainbow,
};

// A picture at world (x, y), size in units of 10 px (the sprite's scale), turned by angle.
struct Placement {
    int picture;
    float x, y;
    int size;
    float angle = 0.0f;
};

// Hangs a picture straight under a layer's root, as the editor's number keys do, and
// sizes it with the editor's steps.
Node* Place(Node& root, const Placement& p)
{
    auto child = std::make_unique<Node>();
    Node* node = child.get();
    node->selected = node->dragged = false;
    root.AddChild(child, p.picture, true);
    node->sprite.SetPosition(p.x, p.y);
    for (int size = 10; size < p.size; ++size)
        node->sprite.Grow();
    for (int size = 10; size > p.size; --size)
        node->sprite.Shrink();
    if (p.angle != 0.0f)
        node->sprite.Rotate(p.angle);
    return node;
}

template <size_t N>
void PlaceAll(Node& root, const Placement (&placements)[N])
{
    for (const Placement& p : placements)
        Place(root, p);
}

// An intro actor: placed at its home pose, stored as home (the editor's I), then put at
// the pose it eases to.
void PlaceActor(Node& root, const Placement& home, float x, float y, int size)
{
    Node* node = Place(root, home);
    node->selected = true;
    node->StoreHome();
    node->selected = false;
    node->sprite.SetPosition(x, y);
    for (int s = home.size; s < size; ++s)
        node->sprite.Grow();
    for (int s = home.size; s > size; --s)
        node->sprite.Shrink();
}

// Layer 4, with the sky tiles: clouds, and the sun over the glow the tiles paint.
const Placement kSky[] = {
    {kCloud, 150, 110, 26},      {kCloudPair, 620, 200, 22}, {kSun, 900, 280, 14},
    {kCloud, 1080, 90, 30},      {kCloudPair, 1520, 170, 24}, {kCloud, 1960, 120, 26},
    {kCloudPair, 2380, 210, 22},
};

// Layer 3, over the sky and behind the far hills: floating islands and birds.
const Placement kHighSky[] = {
    {kIsland, 330, 300, 16},  {kBird, 560, 170, 5},     {kBird, 615, 145, 4},   {kIsland, 1180, 230, 12},
    {kBird, 1500, 120, 5},    {kIsland, 1900, 330, 18}, {kBird, 2300, 200, 4},  {kBird, 2350, 175, 5},
    {kIsland, 2700, 250, 14}, {kBird, 3000, 150, 5},    {kIsland, 3350, 310, 16},
};

// Layer 2, between the far and the near hills: small trees whose feet the near hills hide.
const Placement kFarTrees[] = {
    {kPine, 120, 600, 12},  {kTree, 190, 610, 11},  {kPine, 640, 590, 14},  {kPine, 700, 605, 11},
    {kTree, 1150, 600, 13}, {kPine, 1560, 590, 13}, {kTree, 1630, 605, 12}, {kPine, 2150, 600, 14},
    {kTree, 2600, 600, 13}, {kPine, 2670, 610, 11}, {kPine, 3150, 590, 14}, {kTree, 3640, 605, 12},
    {kPine, 4100, 595, 13}, {kTree, 4170, 610, 11},
};

// Layer 1, over the near hills and behind the level: trees, bushes, rocks and flowers.
const Placement kNearGround[] = {
    {kTree, 60, 560, 22},    {kBush, 470, 650, 14},   {kPine, 880, 540, 24},   {kFlowers, 1000, 690, 10},
    {kTree, 1320, 560, 20},  {kRock, 1480, 670, 11},  {kBush, 1750, 650, 15},  {kPine, 2100, 545, 22},
    {kTree, 2200, 570, 18},  {kFlowers, 2500, 690, 11}, {kTree, 2900, 560, 22}, {kBush, 3250, 650, 13},
    {kPine, 3650, 540, 24},  {kRock, 3900, 670, 10},  {kTree, 4300, 560, 21},  {kFlowers, 4620, 690, 10},
    {kPine, 5000, 545, 23},  {kBush, 5350, 650, 14},  {kTree, 5700, 565, 20},  {kPine, 6100, 540, 24},
    {kBush, 6350, 650, 13},
};

// Layer 0, over everything: leaves hanging into the top of the view along the level,
// kept off the top-left corner, where the block menu puts new blocks, in the views the
// player adds them in (the start, and where Pip waits at each obstacle), and off the
// blocks floating in the sky there.
const Placement kFrame[] = {
    {kLeaves, 1020, 80, 20},        {kLeaves, 1900, 90, 22, -0.1f}, {kLeaves, 2650, 85, 20},
    {kLeaves, 3610, 60, 14, 0.1f},  {kLeaves, 4350, 80, 20},
    {kLeaves, 5200, 90, 22, -0.1f}, {kLeaves, 6050, 85, 20},       {kLeaves, 6900, 90, 22, 0.1f},
    {kLeaves, 7750, 80, 20},       {kLeaves, 8150, 90, 22, -0.1f},
};

}  // namespace

SceneLayers BuildRestingScene()
{
    SceneLayers layers = EmptySceneLayers();
    PlaceAll(*layers[0], kFrame);
    PlaceAll(*layers[1], kNearGround);
    PlaceAll(*layers[2], kFarTrees);
    PlaceAll(*layers[3], kHighSky);
    PlaceAll(*layers[4], kSky);
    return layers;
}

SceneLayers BuildIntroArrival()
{
    SceneLayers layers = BuildRestingScene();
    // The balloon drifts in from beyond the left edge.
    PlaceActor(*layers[0], {kBalloon, -150, 120, 8}, 420, 260, 16);
    return layers;
}

SceneLayers BuildIntroIsland()
{
    SceneLayers layers = BuildRestingScene();
    // The sky island rises from below the view; the balloon makes way.
    PlaceActor(*layers[0], {kSkyIsland, 560, 1000, 40}, 560, 420, 40);
    PlaceActor(*layers[0], {kBalloon, 420, 260, 16}, 620, 170, 14);
    return layers;
}

SceneLayers BuildIntroRainbow()
{
    SceneLayers layers = BuildRestingScene();
    // The rainbow opens over the island while the balloon sets Pip down at his start.
    PlaceActor(*layers[0], {kSkyIsland, 560, 420, 40}, 560, 400, 40);
    PlaceActor(*layers[0], {kRainbow, 560, 330, 4}, 560, 250, 60);
    PlaceActor(*layers[0], {kBalloon, 620, 170, 14}, 200, 560, 8);
    return layers;
}
