#pragma once

class ConnectPoint;

// One weld candidate: a cell of the welding structure facing a cell of a resting one.
struct DeltaVector {
    ConnectPoint* other;  // the resting structure's cell
    ConnectPoint* own;    // the welding structure's cell
    float x, y;           // the other cell's side midpoint (world px)
    float dx, dy;         // own facing midpoint minus the other's; its length is the distance
};
