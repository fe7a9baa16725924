#include "app/steps_command.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(StepsCommand, ArgumentsAreParsedOrRefused)
{
    using A = StepsRequest::Action;
    using E = StepsRequest::Ending;
    const std::pair<QStringList, std::optional<StepsRequest>> cases[] = {
        {{"start"}, StepsRequest{A::start, E::ask}},
        {{"stop"}, StepsRequest{A::stop, E::ask}},
        {{"stop", "--export"}, StepsRequest{A::stop, E::exportDeck}},
        {{"stop", "--keep"}, StepsRequest{A::stop, E::keep}},
        {{"status"}, StepsRequest{A::status, E::ask}},
        {{}, std::nullopt},
        {{"stop", "--export", "--keep"}, std::nullopt},
        {{"start", "--export"}, std::nullopt},
        {{"stop", "--show"}, std::nullopt},
        {{"pause"}, std::nullopt},
    };
    for (const auto& [args, expected] : cases) {
        QString error;
        EXPECT_EQ(parseStepsArguments(args, &error), expected) << args.join(' ').toStdString();
        if (!expected) EXPECT_FALSE(error.isEmpty());
    }
}

TEST(StepsCommand, RequestsAndRepliesSurviveTheirTripAndJunkIsRefused)
{
    const StepsRequest request{StepsRequest::Action::stop, StepsRequest::Ending::exportDeck};
    EXPECT_EQ(stepsRequestFromJson(stepsRequestToJson(request)), request);
    StepsReply reply;
    reply.recording = true;
    reply.folder = "/a/Glimso Steps \"x\"";
    reply.steps = 3;
    reply.deck = "/a/b.pptx";
    EXPECT_EQ(stepsReplyFromJson(stepsReplyToJson(reply)), reply);
    for (const char* junk : {"", "[]", "{\"action\":\"rm\",\"ending\":\"ask\"}", "{\"action\":\"stop\"}"})
        EXPECT_FALSE(stepsRequestFromJson(junk)) << junk;
    EXPECT_FALSE(stepsReplyFromJson("{\"steps\":3}"));
}

// A stop without steps says the folder went only when it did.
TEST(StepsCommand, AnEmptyStopSaysWhatBecameOfTheFolder)
{
    const StepsRequest stop{StepsRequest::Action::stop, StepsRequest::Ending::keep};
    StepsReply reply;
    reply.folder = "/a/Glimso Steps";
    for (const auto& [kept, message] :
         {std::pair<QString, QString>{"", "glimso: no steps were recorded; the empty folder was removed\n"},
          {"has something else in its place, which was kept",
           "glimso: no steps were recorded; nothing was removed: the steps folder has something else in its "
           "place, which was kept\n"}}) {
        reply.folderKept = kept;
        const auto travelled = stepsReplyFromJson(stepsReplyToJson(reply));
        ASSERT_TRUE(travelled);
        EXPECT_EQ(*travelled, reply);
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(printStepsReply(stop, *travelled, o, e), 0);
        e.flush();
        EXPECT_EQ(err, message);
    }
}
