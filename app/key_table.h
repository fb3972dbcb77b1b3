#pragma once
#include <cstdint>

// Which keys are held down, by virtual-key code.
struct KeyTable {
    // Called by the window procedure for WM_KEYDOWN and WM_KEYUP.
    void OnKeyMessage(unsigned message, uint64_t key);
    unsigned char IsDown(uint64_t key) const;

    unsigned char keys[256];
};

extern KeyTable gKeyTable;
