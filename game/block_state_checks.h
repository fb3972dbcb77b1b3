#pragma once
// Shared by the block-state file's reader and its checks.
#include <string>

#include "game/block_state_file.h"

// Checks what the reader cannot see one record at a time: outlines the physics library
// can take, structures within their span and no heaps of blocks, both as read and as the
// next save will write them; links that are mutual and match the offsets.
// Expects every index in range, as the reader leaves them. On a fault returns false with
// a one-line reason in `error`.
bool CheckBlockStateFile(const BlockStateFile& file, std::string& error);

// A coordinate as the writer writes it, and as the reader reads that back.
std::string AsText(float value);
float AsSaved(float value);
