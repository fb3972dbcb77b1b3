#pragma once
#include <box2d/b2_math.h>

class b2Body;

// How the game sets and reads a body's mass, in Box2D 2.0's terms.

// Dynamic with the mass of its fixtures, computed anew; a body without fixtures stays
// static.
void SetMassFromShapes(b2Body* body);
// Moves freely: dynamic, keeping the mass it has; a body without fixtures stays static.
void Free(b2Body* body);
// Held still: static, at rest.
void Anchor(b2Body* body);
// The centre of mass of the body's fixtures in its own frame (m), whatever its type:
// Box2D puts a static body's centre at its origin.
b2Vec2 ShapesLocalCentre(const b2Body* body);
// Dragged: dynamic with mass 1 at its own centre and no rotational inertia, so
// contacts cannot turn it; not spinning.
void SetDragMass(b2Body* body);
