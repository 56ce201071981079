/*
 * Checks that a live RecordedMessages is the current presenter and collects MsgBox texts in order,
 * and that some presenter stays current after it goes.
 */
#include "TestSupport.h"
#include "fw/core/MessageService.h"

#include <gtest/gtest.h>

TEST(MessageService, RecorderSeesTextsAndIsRemovedAfterwards)
{
    {
        hrvtest::RecordedMessages messages;
        fw::MsgBox(QStringLiteral("one"));
        fw::MsgBox(QStringLiteral("two"));
        EXPECT_EQ(messages.texts, QStringList({"one", "two"}));
        EXPECT_EQ(fw::CurrentMessagePresenter(), &messages);
    }
    EXPECT_NE(fw::CurrentMessagePresenter(), nullptr);
}
