#include "app/instance_channel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Runs the event loop (the server's side) until `done` or a generous limit.
template <typename Done> bool processEventsUntil(const Done& done)
{
    const QDeadlineTimer limit(10000);
    while (!done() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Lets the server's side run for a while, for what it does without telling us.
void processEventsFor(int ms)
{
    const QDeadlineTimer limit(ms);
    while (!limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

DirectCapture windowCapture()
{
    DirectCapture c;
    c.target = DirectCapture::Target::window;
    c.delaySeconds = 2;
    c.outputPath = QStringLiteral("/tmp/shot.png");
    return c;
}

} // namespace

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

TEST(InstanceChannel, OnlyACaptureLineWithValidJsonIsACaptureRequest)
{
    const DirectCapture request = windowCapture();
    const QByteArray line = InstanceChannel::captureRequest(request);
    EXPECT_TRUE(line.startsWith("capture {") && line.endsWith("}\n")) << line.toStdString();
    EXPECT_EQ(InstanceChannel::parseCaptureRequest(line), request);
    EXPECT_EQ(InstanceChannel::parseRequest(line), std::nullopt);
    for (const QByteArray& bad : {QByteArray("capture \n"), QByteArray("capture {}\n"),
                                  QByteArray("capture {\"target\":\"window\",\t\"delay\":0}\n"),
                                  QByteArray("capture " + QByteArray(20000, ' ') + "{\"target\":\"last\",\"delay\":0}\n"),
                                  QByteArray("open glimso://capture\n")})
        EXPECT_EQ(InstanceChannel::parseCaptureRequest(bad), std::nullopt) << bad.left(40).toStdString();
    const auto reply = InstanceChannel::parseCaptureReply(
        InstanceChannel::captureReply(DirectCaptureOutcome::failed("disk\nfull")));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_EQ(reply->error, "disk\nfull");
}

TEST(InstanceChannel, ACaptureReachesTheInstanceAndItsOutcomeTheClient)
{
    InstanceServer server;
    std::optional<DirectCapture> received;
    InstanceServer::CaptureReply reply;
    server.onCapture = [&](const DirectCapture& request, InstanceServer::CaptureReply r) {
        received = request;
        reply = std::move(r);
    };
    QString why;
    ASSERT_EQ(server.listen(&why), InstanceServer::Listening::started) << why.toStdString();

    auto sent = QtConcurrent::run([] { return InstanceChannel::sendCapture(windowCapture(), 3000, 30000); });
    ASSERT_TRUE(processEventsUntil([&] { return received.has_value(); }));
    EXPECT_EQ(*received, windowCapture());
    // The outcome comes later, as a real capture's does, and only the first one counts.
    processEventsFor(200);
    reply(DirectCaptureOutcome::saved("/tmp/shot.png"));
    reply(DirectCaptureOutcome::failed("too late"));
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    ASSERT_TRUE(sent.result());
    EXPECT_TRUE(sent.result()->ok);
    EXPECT_EQ(sent.result()->path, "/tmp/shot.png");
}

TEST(InstanceChannel, AMalformedCaptureIsDroppedUnanswered)
{
    InstanceServer server;
    bool called = false;
    server.onCapture = [&](const DirectCapture&, InstanceServer::CaptureReply) { called = true; };
    QString why;
    ASSERT_EQ(server.listen(&why), InstanceServer::Listening::started) << why.toStdString();

    QLocalSocket client;
    client.connectToServer(InstanceChannel::socketPath());
    ASSERT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
    client.write("capture {\"target\":\"everything\",\"delay\":0}\n");
    EXPECT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(client.bytesAvailable(), 0);
}

TEST(InstanceChannel, AnOutcomeForAClientThatWentAwayIsDropped)
{
    auto server = std::make_unique<InstanceServer>();
    std::vector<InstanceServer::CaptureReply> replies;
    server->onCapture = [&](const DirectCapture&, InstanceServer::CaptureReply r) { replies.push_back(r); };
    QString why;
    ASSERT_EQ(server->listen(&why), InstanceServer::Listening::started) << why.toStdString();

    for (int i = 0; i < 2; ++i) {
        QLocalSocket client;
        client.connectToServer(InstanceChannel::socketPath());
        ASSERT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
        client.write(InstanceChannel::captureRequest(windowCapture()));
        ASSERT_TRUE(processEventsUntil([&] { return replies.size() == size_t(i + 1); }));
        client.abort();
    }
    // The first outcome arrives once the server has seen its client leave, the second
    // after the server itself is gone.
    processEventsFor(200);
    replies[0](DirectCaptureOutcome::saved("/tmp/a.png"));
    server.reset();
    replies[1](DirectCaptureOutcome::saved("/tmp/b.png"));
    QCoreApplication::processEvents();
}
