#include <gtest/gtest.h>

#include "platform/messages.h"
#include "render/renderer.h"

namespace {

// The queue is the process's: the windows earlier tests made left their start-up
// messages in it. The pump's test starts from an empty one.
class MessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

// The pump reports WM_QUIT and leaves ending the loop to its caller.
TEST_F(MessagePumpTest, ReportsQuitOnceAndNothingElse)
{
    EXPECT_TRUE(gRenderer.PumpMessage());  // nothing waiting
    PostQuitMessage(0);
    EXPECT_FALSE(gRenderer.PumpMessage());
    EXPECT_TRUE(gRenderer.PumpMessage());  // taken with the first
}

}  // namespace
