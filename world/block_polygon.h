#pragma once

class Block;
class b2PolygonShape;

// Builds the block's polygon in its structure body's frame (metres). False, with the
// shape untouched, when the outline cannot be a Box2D polygon: fewer than 3 or more
// than 8 vertices, or no area.
bool MakeBlockPolygon(const Block& block, b2PolygonShape* polygon);
