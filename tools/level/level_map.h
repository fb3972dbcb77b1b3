#pragma once

// The level and the sandbox, built into the game's (empty) block map.
void BuildLevel();
void BuildSandbox();
