#include <gtest/gtest.h>

#include "platform/global_memory.h"

TEST(GlobalMemory, BlocksStartZeroFilledAndCountLocks)
{
    CGlobalHandle h(GlobalAlloc(GHND, 16));
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalSize(h.get()), 16u);
    uint8_t* p = GlobalLock(h.get());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLockCount(h.get()), 1);
    EXPECT_EQ(GlobalUnlock(h.get()), 0);
}
