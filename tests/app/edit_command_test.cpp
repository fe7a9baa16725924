/*
 * Checks that an image file is recognised by its first bytes and that an edit reply is unchanged
 * after being written to JSON and read back.
 */
#include "app/edit_command.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(EditCommand, OnlyPngJpegAndHeicLookEditable)
{
    struct Row { QByteArray head; bool editable; };
    // The lengths are given because a QByteArray made from a plain literal ends at its first zero
    // byte. The literals are split after \x18 because the f of "ftyp" would be read as another hex
    // digit.
    const Row rows[] = {
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true},
        {QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10), true},
        {QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0", 16), true},
        {QByteArray("\0\0\0\x18" "ftypmif1\0\0\0\0", 16), true},
        {QByteArray("\0\0\0\x18" "ftypisom\0\0\0\0", 16), false}, // an MP4 video
        {QByteArray("GIF89a"), false},
        {QByteArray("not a picture"), false},
        {QByteArray(), false},
    };
    for (const Row& row : rows) EXPECT_EQ(looksLikeEditableImage(row.head), row.editable) << row.head.toHex().toStdString();
}

TEST(EditCommand, RepliesSurviveTheirJson)
{
    for (const EditReply& reply : {EditReply{}, EditReply::failed("not an image: /x.png", true),
                                   EditReply::failed("the running Glimso did not answer")})
        EXPECT_EQ(editReplyFromJson(editReplyToJson(reply)), reply);
    EXPECT_FALSE(editReplyFromJson("{\"error\":\"x\"}"));
}
