#include "app/key_table.h"

#include "platform/win32.h"

void KeyTable::OnKeyMessage(unsigned message, uint64_t key)
{
    // Codes past the table come only from a broken message; drop them.
    if (key >= sizeof keys)
        return;
    keys[key] = message == WM_KEYDOWN ? 1 : 0;
}

unsigned char KeyTable::IsDown(uint64_t key) const
{
    return key < sizeof keys ? keys[key] : 0;
}
