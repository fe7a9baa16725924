#include "editor/editor_close_rule.h"

#include <gtest/gtest.h>

using namespace glimso;
using namespace glimso::EditorCloseRule;

TEST(EditorCloseRule, AWindowWithUnsavedMarksAsksAndFollowsTheAnswer)
{
    EXPECT_EQ(onClose(false), Step::close);
    EXPECT_EQ(onClose(true), Step::ask);
    EXPECT_EQ(afterAnswer(Answer::save), Step::saveThenClose);
    EXPECT_EQ(afterAnswer(Answer::discard), Step::close);
    EXPECT_EQ(afterAnswer(Answer::cancel), Step::stay);
}

TEST(EditorCloseRule, SaveAsWritesTheFormatItsExtensionNames)
{
    struct Row {
        QString chosen;
        ImageFormat current;
        std::optional<QString> path;
    };
    const Row rows[] = {
        {"/tmp/a.png", ImageFormat::jpeg, QString("/tmp/a.png")},
        {"/tmp/a.JPG", ImageFormat::png, QString("/tmp/a.JPG")},
        {"/tmp/a.jpeg", ImageFormat::png, QString("/tmp/a.jpeg")},
        {"/tmp/a.heic", ImageFormat::png, QString("/tmp/a.heic")},
        {"/tmp/a", ImageFormat::png, QString("/tmp/a.png")},
        {"/tmp/a", ImageFormat::jpeg, QString("/tmp/a.jpg")},
        {"/tmp/a", ImageFormat::heic, QString("/tmp/a.heic")},
        {"/tmp/shot 02.01", ImageFormat::png, QString("/tmp/shot 02.01.png")},
        {"/tmp/a.gif", ImageFormat::png, QString("/tmp/a.gif.png")},
        {"", ImageFormat::png, std::nullopt},
        {"   ", ImageFormat::png, std::nullopt},
        {"/tmp/", ImageFormat::png, std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(saveAsPath(row.chosen, row.current), row.path) << row.chosen.toStdString();
}
