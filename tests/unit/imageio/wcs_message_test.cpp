// The message channel of the world-coordinate library.
#include <gtest/gtest.h>

#include "imageio/wcs/wcs_message.h"
#include "system/message.h"
#include "wcs_messages.h"

TEST(WcsMessage, SetIdSaysSoAtDebugLevel)
{
    wcs_messages_clear(); // also restores the standard message rules
    qmessage_verbose();
    qwcs_message_set_id(0);
    qwcs_message(seve.w, "projection", "Text");
    qmessage_standard();
    const auto &seen = wcs_messages();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, 6);
    EXPECT_EQ(seen[0].routine, "QWCS_MESSAGE_SET_ID");
    EXPECT_EQ(seen[0].text, "Now use id #  0");
    EXPECT_EQ(seen[1].kind, 3);
    EXPECT_EQ(seen[1].routine, "PROJECTION");
    EXPECT_EQ(qwcs_message_private.qwcs_message_id, 0);
}
