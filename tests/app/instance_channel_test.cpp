#include "app/instance_channel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace glimso;

TEST(InstanceChannel, OnlyAnOpenLineWithAPrintableUrlIsARequest)
{
    const struct {
        QByteArray line;
        std::optional<QString> url;
    } cases[] = {
        {"open glimso://capture?delay=3\n", QStringLiteral("glimso://capture?delay=3")},
        {"open glimso://text", QStringLiteral("glimso://text")},
        {"open \n", std::nullopt},
        {"run glimso://capture\n", std::nullopt},
        {"OPEN glimso://capture\n", std::nullopt},
        {"open glimso://capture\r\n", std::nullopt},
        {"open glimso://cap\x01ture\n", std::nullopt},
        {"open " + QByteArray(5000, 'a') + "\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstanceChannel::parseRequest(c.line), c.url) << c.line.left(40).toStdString();
    EXPECT_EQ(InstanceChannel::parseRequest(InstanceChannel::request(QStringLiteral("glimso:recapture"))),
              QStringLiteral("glimso:recapture"));
}

TEST(InstanceChannel, TheRunningInstanceReceivesUrlsAndASecondOneIsRefused)
{
    InstanceServer server;
    QStringList received;
    server.onOpen = [&](const QString& url) { received << url; };
    QString why;
    ASSERT_EQ(server.listen(&why), InstanceServer::Listening::started) << why.toStdString();
    // The socket's folder is the user's alone.
    EXPECT_EQ(QFileInfo(QFileInfo(InstanceChannel::socketPath()).path()).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    QFuture<bool> sent = QtConcurrent::run([] { return InstanceChannel::sendOpen("glimso://capture", 3000); });
    while (!sent.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(sent.result());
    EXPECT_EQ(received, QStringList{"glimso://capture"});

    InstanceServer second;
    QFuture<InstanceServer::Listening> listening = QtConcurrent::run([&] { return second.listen(&why); });
    while (!listening.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(listening.result(), InstanceServer::Listening::anotherInstanceRuns);
}

TEST(InstanceChannel, NothingAnswersWhenNoInstanceRuns)
{
    EXPECT_FALSE(InstanceChannel::sendOpen("glimso://capture", 200));
}
