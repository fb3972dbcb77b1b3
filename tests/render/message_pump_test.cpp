#include <gtest/gtest.h>

#include "platform/messages.h"
#include "render/renderer.h"

namespace {

// The pump reports WM_QUIT and leaves ending the loop to its caller.
TEST(MessagePumpTest, ReportsQuitOnceAndNothingElse)
{
    EXPECT_TRUE(gRenderer.PumpMessage());  // nothing waiting
    PostQuitMessage(0);
    EXPECT_FALSE(gRenderer.PumpMessage());
    EXPECT_TRUE(gRenderer.PumpMessage());  // taken with the first
}

}  // namespace
