#pragma once
#include "platform/win32.h"

// Where a mouse message's client pixel lies: in screen units (int(aspect x 768) wide,
// 768 high) and in world pixels (screen units plus the view position). Both scale by the
// current client size, so a resized window still hits what is under the cursor.
int ScreenUnitX(LPARAM lParam);
int ScreenUnitY(LPARAM lParam);
int WorldX(LPARAM lParam);
int WorldY(LPARAM lParam);
