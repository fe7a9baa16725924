/*
 * Checks that nested message filters each hold back and count their own matches, pass the rest
 * down to the handler installed before them, and stop filtering once destroyed.
 */
#include "diagnostics/message_filter.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace glimso;

namespace {
// At file scope because Qt takes a plain function pointer as handler, which cannot capture a list.
QStringList passedOn;
void record(QtMsgType, const QMessageLogContext&, const QString& message) { passedOn << message; }
} // namespace

TEST(ScopedMessageFilter, HoldsBackOnlyWhatItMatchesWhileItLives)
{
    passedOn.clear();
    const QtMessageHandler before = qInstallMessageHandler(record);
    {
        ScopedMessageFilter outer([](QtMsgType, const QString& m) { return m.startsWith("noise"); });
        {
            ScopedMessageFilter inner([](QtMsgType, const QString& m) { return m.startsWith("chatter"); });
            qWarning("noise one");
            qWarning("chatter");
            qWarning("kept one");
            EXPECT_EQ(inner.heldBack(), 1);
        }
        qWarning("chatter again");
        qWarning("noise two");
        // Counts "noise one", which came through the inner filter, and "noise two".
        EXPECT_EQ(outer.heldBack(), 2);
    }
    qWarning("noise after");
    qInstallMessageHandler(before);
    EXPECT_EQ(passedOn, (QStringList{"kept one", "chatter again", "noise after"}));
}
