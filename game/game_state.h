#pragma once

class GameState {
public:
};

extern GameState gGameState;
