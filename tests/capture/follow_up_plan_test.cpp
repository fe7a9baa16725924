// The order of what follows a save, and which file the editor or preview shows.
#include "capture/follow_up_plan.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(FollowUpPlan, RunsInOrderAndTheEditorWinsOverThePreview)
{
    using F = FollowUp;
    struct Row {
        FollowUpSwitches switches; // keepHistory, showPreview, openEditor, playSound, showNotification
        std::vector<FollowUp> order;
    };
    const Row rows[] = {
        {{false, false, false, false}, {F::finish, F::supportCount}},
        {{true, true, false, true}, {F::history, F::preview, F::sound, F::finish, F::supportCount}},
        {{true, false, true, false}, {F::history, F::editor, F::finish, F::supportCount}},
        {{false, true, true, true}, {F::editor, F::sound, F::finish, F::supportCount}},
        // The notification comes once the history copy is there, for its actions.
        {{true, true, false, true, true}, {F::history, F::preview, F::notification, F::sound, F::finish, F::supportCount}},
        {{false, false, false, false, true}, {F::notification, F::finish, F::supportCount}},
    };
    for (const Row& row : rows) EXPECT_EQ(followUpsAfterSave(row.switches), row.order);
}

TEST(FollowUpPlan, ShowsTheSavedFileElseTheHistoryCopyElseATemporaryOne)
{
    int asked = 0;
    auto temporary = [&asked]() -> std::optional<QString> {
        ++asked;
        return QStringLiteral("/tmp/Glimso/capture-1.png");
    };
    EXPECT_EQ(fileToShow(QStringLiteral("/s.png"), QStringLiteral("/h.png"), temporary), "/s.png");
    EXPECT_EQ(fileToShow(std::nullopt, QStringLiteral("/h.png"), temporary), "/h.png");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(fileToShow(std::nullopt, std::nullopt, temporary), "/tmp/Glimso/capture-1.png");
    EXPECT_EQ(asked, 1);
    // The temporary copy could not be written: nothing to show, so no preview and no editor.
    EXPECT_EQ(fileToShow(std::nullopt, std::nullopt, [] { return std::optional<QString>(); }), std::nullopt);
}
