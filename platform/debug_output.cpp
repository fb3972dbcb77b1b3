/*
 * OutputDebugStringA writes to the sink last given to SetDebugOutputSink, or to stderr while none
 * is.
 */
#include <cstdio>

#include "platform/win32.h"

namespace {
DebugOutputSink gDebugOutputSink = nullptr;
}

void SetDebugOutputSink(DebugOutputSink sink)
{
    gDebugOutputSink = sink;
}

void OutputDebugStringA(const char* text)
{
    if (gDebugOutputSink) {
        gDebugOutputSink(text);
        return;
    }
    std::fputs(text, stderr);
}
