/*
 * Checks the line protocol that commands speak with a running instance over a local socket, and
 * the lock that lets one instance at a time hold the runtime folder. The client calls wait for
 * their answer, so the tests run them on a worker thread while the test's own thread pumps the
 * event loop the server lives in. There a request line is parsed and handed to a callback such as
 * onCapture, whose result travels back to the client. The tests use the same socket path, so a
 * server has to be gone before the next one listens. The parsers are also called directly with
 * lines they must refuse.
 */
#include "app/instance_channel.h"
#include "app/instance_lock.h"
#include "app/private_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtConcurrent>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace glimso;

namespace {

// Runs the event loop (the server's side) until `done` or a generous limit.
template <typename Done> bool processEventsUntil(const Done& done)
{
    // Ten seconds outlasts the 3000 ms given to sendOpen and the other quick requests, so their
    // own timeout shows up as a failed result before this limit does.
    const QDeadlineTimer limit(10000);
    while (!done() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met in the very last round still counts.
    return done();
}

// Lets the server's side run for a while, for what it does without telling us.
void processEventsFor(int ms)
{
    const QDeadlineTimer limit(ms);
    while (!limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value.
QString runtimeFolder()
{
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    EXPECT_TRUE(folder.ok()) << folder.error.toStdString();
    return folder.path;
}

// One fixed request for the capture tests, so what the server receives can be compared with it as
// a whole.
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
    // The verb is matched in lower case and the line feed may be missing, but an empty URL, a
    // carriage return, a control character or a URL of 5000 characters is refused.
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
    // What the client writes must be what the server reads; this URL also has no slashes after its
    // scheme.
    EXPECT_EQ(InstanceChannel::parseRequest(InstanceChannel::request(QStringLiteral("glimso:recapture"))),
              QStringLiteral("glimso:recapture"));
}

TEST(InstanceChannel, TheRunningInstanceReceivesUrls)
{
    InstanceServer server;
    QStringList received;
    server.onOpen = [&](const QString& url) { received << url; };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    // The socket's folder is the user's alone.
    EXPECT_EQ(QFileInfo(QFileInfo(InstanceChannel::socketPath()).path()).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    // Called on this thread, sendOpen would wait for an answer that the server, living on the same
    // thread, never gets to send.
    QFuture<bool> sent = QtConcurrent::run([] { return InstanceChannel::sendOpen("glimso://capture", 3000); });
    while (!sent.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(sent.result());
    // The callback ran on this thread while events were pumped, so the list needs no lock.
    EXPECT_EQ(received, QStringList{"glimso://capture"});

    // Closing removes the socket, so later commands find nobody rather than a dead end.
    server.close();
    EXPECT_FALSE(QFileInfo::exists(InstanceChannel::socketPath()));
}

TEST(InstanceChannel, ALeftoverSocketIsReplacedButAnythingElseAtItsPathIsKept)
{
    const QString path = InstanceChannel::socketPath();
    {
        // What a Glimso killed with -9 leaves: a socket file nobody listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
        // bind creates the file and closing the descriptor doesn't remove it. It fails if the path
        // is taken, so this also relies on earlier servers having removed their socket.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        InstanceServer server;
        QString why;
        EXPECT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    }
    // The server of the block above has gone and taken its socket with it, which leaves the path
    // free for a folder.
    ASSERT_TRUE(QDir().mkdir(path));
    InstanceServer server;
    QString why;
    EXPECT_FALSE(server.listen(runtimeFolder(), &why));
    EXPECT_TRUE(why.contains("is in the way")) << why.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Later tests listen at this same path, and a folder left there would make them fail.
    QDir().rmdir(path);
}

TEST(InstanceChannel, IdleConnectionsNeverCrowdOutACommand)
{
    InstanceServer server;
    server.setIdleTimeoutMs(60000); // only the bound on waiting connections is at work here
    QStringList received;
    server.onOpen = [&](const QString& url) { received << url; };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();

    // Keeps the clients alive for the whole test; a destroyed socket would disconnect and no
    // longer take up a place.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(InstanceChannel::socketPath());
    }
    // Lets the server meet all the silent clients before the real command arrives.
    processEventsFor(300);
    QFuture<bool> sent = QtConcurrent::run([] { return InstanceChannel::sendOpen("glimso://text", 3000); });
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    EXPECT_TRUE(sent.result());
    EXPECT_EQ(received, QStringList{"glimso://text"});
    // A client notices that it was closed only when its own events are handled, so without this
    // round the count below could be too high.
    processEventsFor(100);
    const auto stillConnected = std::count_if(idle.begin(), idle.end(), [](const auto& s) {
        return s->state() == QLocalSocket::ConnectedState;
    });
    EXPECT_LE(stillConnected, InstanceServer::kMaxWaitingConnections);
}

TEST(InstanceChannel, AConnectionThatSendsNothingIsClosedAfterTheIdleTimeout)
{
    InstanceServer server;
    server.setIdleTimeoutMs(100);
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    QLocalSocket client;
    client.connectToServer(InstanceChannel::socketPath());
    client.write("open glimso://capture"); // never finished with a line feed
    // The bytes already sent don't keep the connection open, since without a line feed they are
    // not yet a request.
    EXPECT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
}

TEST(InstanceLock, OneHolderAtATimeAndOthersReadItsStatus)
{
    const QString folder = runtimeFolder();
    // No holder gives nothing, which is different from a holder with an empty status.
    EXPECT_EQ(InstanceLock::holderStatus(folder), std::nullopt);
    {
        InstanceLock first(folder);
        QString why;
        ASSERT_EQ(first.acquire(&why), InstanceLock::Outcome::acquired) << why.toStdString();
        first.setStatus("no channel: broken");
        // A second open of the file conflicts even within one process.
        InstanceLock second(folder);
        EXPECT_EQ(second.acquire(&why), InstanceLock::Outcome::heldElsewhere);
        // The refused attempt must leave the file as it was: the text is still the one the first
        // lock wrote.
        EXPECT_EQ(InstanceLock::holderStatus(folder), QByteArray("no channel: broken"));
        first.setStatus(InstanceStatus::listening);
        EXPECT_EQ(InstanceLock::holderStatus(folder), QByteArray("listening"));
    }
    // Let go and removed: the next Glimso takes it.
    EXPECT_FALSE(QFileInfo::exists(InstanceLock::filePath(folder)));
    EXPECT_EQ(InstanceLock::holderStatus(folder), std::nullopt);
    // Both locks of the block are destroyed by now, so the one that was refused hasn't left
    // anything behind that blocks a new holder.
    InstanceLock next(folder);
    QString why;
    EXPECT_EQ(next.acquire(&why), InstanceLock::Outcome::acquired);
}

TEST(InstanceChannel, NothingAnswersWhenNoInstanceRuns)
{
    // No server is listening in this test, and the short timeout bounds the wait if the failure is
    // not noticed at once.
    EXPECT_FALSE(InstanceChannel::sendOpen("glimso://capture", 200));
}

TEST(InstanceChannel, OnlyACaptureLineWithValidJsonIsACaptureRequest)
{
    const DirectCapture request = windowCapture();
    const QByteArray line = InstanceChannel::captureRequest(request);
    EXPECT_TRUE(line.startsWith("capture {") && line.endsWith("}\n")) << line.toStdString();
    EXPECT_EQ(InstanceChannel::parseCaptureRequest(line), request);
    // The two parsers share one stream of lines, so neither may accept the other's verb.
    EXPECT_EQ(InstanceChannel::parseRequest(line), std::nullopt);
    // In turn: no body, an object without its fields, a raw tab between the fields, a line that is
    // too long, and another verb. The tab and the extra spaces would be legal JSON, so it is the
    // line's own rules that refuse them.
    for (const QByteArray& bad : {QByteArray("capture \n"), QByteArray("capture {}\n"),
                                  QByteArray("capture {\"target\":\"window\",\t\"delay\":0}\n"),
                                  QByteArray("capture " + QByteArray(20000, ' ') + "{\"target\":\"last\",\"delay\":0}\n"),
                                  QByteArray("open glimso://capture\n")})
        EXPECT_EQ(InstanceChannel::parseCaptureRequest(bad), std::nullopt) << bad.left(40).toStdString();
    // The error holds a line feed, which would end the reply line early if it were sent as it is;
    // it has to come back unchanged.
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
    // Kept outside the callback so that the outcome can be given long after the callback has
    // returned.
    InstanceServer::CaptureReply reply;
    server.onCapture = [&](const DirectCapture& request, InstanceServer::CaptureReply r) {
        received = request;
        reply = std::move(r);
    };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();

    auto sent = QtConcurrent::run([] { return InstanceChannel::sendCapture(windowCapture(), 3000, 30000); });
    ASSERT_TRUE(processEventsUntil([&] { return received.has_value(); }));
    EXPECT_EQ(*received, windowCapture());
    // The outcome comes later, as a real capture's does, after the instance has said "wait"
    // at least once; only the first outcome counts.
    processEventsFor(InstanceChannel::kKeepAliveMs + 500);
    reply(DirectCaptureOutcome::saved("/tmp/shot.png"));
    reply(DirectCaptureOutcome::failed("too late"));
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    ASSERT_TRUE(sent.result());
    EXPECT_TRUE(sent.result()->ok);
    EXPECT_EQ(sent.result()->path, "/tmp/shot.png");
}

// An instance that goes away with the capture in its hands (killed, say) may have written
// the file first: the command says so rather than that nothing happened.
TEST(InstanceChannel, ACaptureWhoseInstanceGoesAwaySaysItMayHaveBeenSaved)
{
    // Held by pointer so that the test can destroy the server in the middle of a request.
    auto server = std::make_unique<InstanceServer>();
    bool received = false;
    // The reply is let go without being called, so the client still has no outcome when the server
    // disappears.
    server->onCapture = [&](const DirectCapture&, InstanceServer::CaptureReply) { received = true; };
    QString why;
    ASSERT_TRUE(server->listen(runtimeFolder(), &why)) << why.toStdString();
    auto sent = QtConcurrent::run([] { return InstanceChannel::sendCapture(windowCapture(), 3000, 30000); });
    // The request must have arrived before the server goes, since only then could the capture have
    // been saved.
    ASSERT_TRUE(processEventsUntil([&] { return received; }));
    server.reset(); // its connections go with it
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    // The sender returns a failed outcome with a text, not an empty result.
    ASSERT_TRUE(sent.result());
    EXPECT_FALSE(sent.result()->ok);
    EXPECT_TRUE(sent.result()->error.contains("closed the connection")) << sent.result()->error.toStdString();
    EXPECT_TRUE(sent.result()->error.endsWith("it may have saved the capture before it stopped"))
        << sent.result()->error.toStdString();
}

TEST(InstanceChannel, AMalformedCaptureIsDroppedUnanswered)
{
    InstanceServer server;
    bool called = false;
    server.onCapture = [&](const DirectCapture&, InstanceServer::CaptureReply) { called = true; };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();

    QLocalSocket client;
    client.connectToServer(InstanceChannel::socketPath());
    ASSERT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
    // The JSON is well formed and has both fields, so it is the unknown target that makes the
    // request invalid.
    client.write("capture {\"target\":\"everything\",\"delay\":0}\n");
    EXPECT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_FALSE(called);
    // The connection was closed without a reply line being sent first.
    EXPECT_EQ(client.bytesAvailable(), 0);
}

TEST(InstanceChannel, AnOutcomeForAClientThatWentAwayIsDropped)
{
    auto server = std::make_unique<InstanceServer>();
    // The replies are stored here, outside the server, so that they can be called after it has
    // been destroyed.
    std::vector<InstanceServer::CaptureReply> replies;
    server->onCapture = [&](const DirectCapture&, InstanceServer::CaptureReply r) { replies.push_back(r); };
    QString why;
    ASSERT_TRUE(server->listen(runtimeFolder(), &why)) << why.toStdString();

    for (int i = 0; i < 2; ++i) {
        QLocalSocket client;
        client.connectToServer(InstanceChannel::socketPath());
        ASSERT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
        client.write(InstanceChannel::captureRequest(windowCapture()));
        // Round 0 waits for one stored reply and round 1 for two, so each client leaves only after
        // its request was taken.
        ASSERT_TRUE(processEventsUntil([&] { return replies.size() == size_t(i + 1); }));
        // abort drops the connection at once, while the capture is still without an outcome.
        client.abort();
    }
    // The first outcome arrives once the server has seen its client leave, the second
    // after the server itself is gone.
    processEventsFor(200);
    replies[0](DirectCaptureOutcome::saved("/tmp/a.png"));
    server.reset();
    // Nothing can be checked on the far side any more; the test passes if a reply without client
    // or server simply does nothing.
    replies[1](DirectCaptureOutcome::saved("/tmp/b.png"));
    // Runs whatever the late reply may have queued, so a problem there shows up within this test.
    QCoreApplication::processEvents();
}

TEST(InstanceChannel, AStepsRequestIsAnsweredAtOnce)
{
    InstanceServer server;
    std::optional<StepsRequest> received;
    // The answer is the callback's return value, unlike onCapture, which is given a reply to call
    // later.
    server.onSteps = [&](const StepsRequest& request) {
        received = request;
        StepsReply reply;
        reply.folder = QStringLiteral("/saves/Glimso Steps 2025-03-07 at 14.05.09");
        reply.steps = 3;
        reply.deck = reply.folder + QStringLiteral("/Glimso Steps 2025-03-07 at 14.05.09.pptx");
        return reply;
    };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    const StepsRequest request{StepsRequest::Action::stop, StepsRequest::Ending::exportDeck};
    // The request is copied into the lambda, as it is used on the worker thread.
    auto sent = QtConcurrent::run([request] { return InstanceChannel::sendSteps(request, 3000); });
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    EXPECT_EQ(received, request);
    ASSERT_TRUE(sent.result());
    EXPECT_EQ(sent.result()->steps, 3);
    EXPECT_TRUE(sent.result()->deck.endsWith(".pptx"));
    // A steps line that does not parse is dropped like any other.
    EXPECT_FALSE(InstanceChannel::parseStepsRequest("steps {\"action\":\"format-disk\",\"ending\":\"ask\"}\n"));
    // The verb alone, without a JSON body, is no request either.
    EXPECT_FALSE(InstanceChannel::parseStepsRequest("steps \n"));
}

TEST(InstanceChannel, AnEditRequestCarriesThePathAndTheAnswer)
{
    InstanceServer server;
    QStringList received;
    // A default EditReply means success. The second argument of failed sets notImage, which the
    // client gets back apart from the error text.
    server.onEdit = [&](const QString& path) {
        received << path;
        return path.endsWith(".png") ? EditReply{} : EditReply::failed(QStringLiteral("not an image: ") + path, true);
    };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    // Any characters a file name may hold travel intact.
    const QString png = QStringLiteral("/tmp/Shot \"1\"\n\u00e9\u200f.png");
    // The first path contains quotes, a line feed, an accented letter and a right-to-left mark.
    // Sent raw, the line feed would cut the request in two.
    for (const QString& path : {png, QStringLiteral("/tmp/notes.txt")}) {
        auto sent = QtConcurrent::run([path] { return InstanceChannel::sendEdit(path, 3000); });
        ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
        ASSERT_TRUE(sent.result());
        EXPECT_EQ(sent.result()->ok, path == png);
        EXPECT_EQ(sent.result()->notImage, path != png);
    }
    EXPECT_EQ(received, (QStringList{png, QStringLiteral("/tmp/notes.txt")}));
    // An empty path is refused just like a missing one, so onEdit isn't called without a file to
    // open.
    EXPECT_FALSE(InstanceChannel::parseEditRequest("edit {\"path\":\"\"}\n"));
    EXPECT_FALSE(InstanceChannel::parseEditRequest("edit {\"file\":\"/x.png\"}\n"));
}

TEST(InstanceChannel, APinRequestIsNotAnEditRequest)
{
    InstanceServer server;
    QStringList pinned, edited;
    server.onPin = [&](const QString& path) {
        pinned << path;
        return EditReply::failed(QStringLiteral("not an image: ") + path, true);
    };
    // This handler is set only to catch a pin request that goes the wrong way: it would answer
    // with success and fill the edited list.
    server.onEdit = [&](const QString& path) {
        edited << path;
        return EditReply{};
    };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    auto sent = QtConcurrent::run([] { return InstanceChannel::sendPin(QStringLiteral("/tmp/notes.txt"), 3000); });
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    ASSERT_TRUE(sent.result());
    EXPECT_FALSE(sent.result()->ok);
    EXPECT_TRUE(sent.result()->notImage);
    EXPECT_EQ(pinned, QStringList{QStringLiteral("/tmp/notes.txt")});
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(InstanceChannel::parsePinRequest(InstanceChannel::pinRequest("/x.png")), QStringLiteral("/x.png"));
    // Both requests carry a path, so the verb at the start of the line has to tell them apart, in
    // both directions.
    EXPECT_FALSE(InstanceChannel::parsePinRequest(InstanceChannel::editRequest("/x.png")));
    EXPECT_FALSE(InstanceChannel::parseEditRequest(InstanceChannel::pinRequest("/x.png")));
}

TEST(InstanceChannel, ASettingsRequestNamesTheTabAndIsAnswered)
{
    InstanceServer server;
    QStringList received;
    // The returned bool comes back to the client as shown, so a tab that can't be opened is still
    // answered.
    server.onSettings = [&](const QString& tab) {
        received << tab;
        return tab == "output";
    };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    for (const QString tab : {QStringLiteral("output"), QStringLiteral("bogus")}) {
        auto sent = QtConcurrent::run([tab] { return InstanceChannel::sendSettings(tab, 3000); });
        ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
        ASSERT_TRUE(sent.result());
        EXPECT_EQ(sent.result()->shown, tab == "output") << sent.result()->error.toStdString();
    }
    // The unknown name reached the callback too: the protocol passes tab names on, and the
    // instance decides which ones exist.
    EXPECT_EQ(received, (QStringList{"output", "bogus"}));
    EXPECT_FALSE(InstanceChannel::parseSettingsRequest("settings \n"));
    // A control character inside the name makes the whole line invalid, as in the other requests.
    EXPECT_FALSE(InstanceChannel::parseSettingsRequest("settings out\tput\n"));
}

TEST(InstanceChannel, WaitLinesSayWhatTheInstanceIsAt)
{
    using InstanceChannel::WaitNotice;
    // The number is in seconds: 60 becomes 60000 ms. One second is raised to kReplyIdleMs and
    // 99999 is cut down to kLongJobMs. A sign, a zero, a word or a trailing space makes the line
    // invalid, and a JSON reply is not taken for a wait line, so the client can tell the final
    // answer from a notice.
    const struct {
        QByteArray line;
        std::optional<WaitNotice> notice;
    } cases[] = {
        {"wait\n", WaitNotice{}},
        {"wait screen\n", WaitNotice{true, InstanceChannel::kReplyIdleMs}},
        {"wait 60\n", WaitNotice{false, 60000}},
        {"wait 1\n", WaitNotice{}}, // never less than the usual bound
        {"wait 99999\n", WaitNotice{false, InstanceChannel::kLongJobMs}},
        {"wait -5\n", std::nullopt},
        {"wait +5\n", std::nullopt},
        {"wait 0\n", std::nullopt},
        {"wait soon\n", std::nullopt},
        {"waiting\n", std::nullopt},
        {"wait \n", std::nullopt},
        {"{\"ok\":true}\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstanceChannel::parseWaitLine(c.line), c.notice) << c.line.toStdString();
    // Written and read again, a notice must stay the same, also at the upper bound, which must not
    // be cut any further.
    for (const WaitNotice& notice : {WaitNotice{}, WaitNotice{true, InstanceChannel::kReplyIdleMs},
                                     WaitNotice{false, InstanceChannel::kLongJobMs}})
        EXPECT_EQ(InstanceChannel::parseWaitLine(InstanceChannel::waitLine(notice)), notice);
}

// The command hears at once that its capture waits behind the one on screen; once it has
// gone, the instance is told and the capture's answer knows nobody waits for it.
TEST(InstanceChannel, ACaptureClientHearsItWaitsBehindTheScreenAndItsGoingIsNoticed)
{
    InstanceServer server;
    std::vector<InstanceServer::CaptureReply> replies;
    server.onCapture = [&](const DirectCapture&, InstanceServer::CaptureReply r) {
        // Set while the callback is still running, so the client hears of the wait right away and
        // not only with a later notice.
        r.setBehindScreen(true);
        replies.push_back(std::move(r));
    };
    int gone = 0;
    server.onCaptureCallerGone = [&] { ++gone; };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();

    // Written on the worker thread, where sendCapture reports its notices, and read on this one,
    // hence atomic.
    std::atomic<bool> heard{false};
    auto sent = QtConcurrent::run([&heard] {
        return InstanceChannel::sendCapture(windowCapture(), 3000, 30000, [&heard](const QString& text) {
            heard = text == QLatin1String(InstanceChannel::kWaitingForScreen);
        });
    });
    ASSERT_TRUE(processEventsUntil([&] { return heard.load(); }));
    // Stops the test here if the reply is missing, since the next lines index into the vector.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].callerWaits());
    replies[0].setBehindScreen(false);
    replies[0](DirectCaptureOutcome::saved("/tmp/shot.png"));
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    ASSERT_TRUE(sent.result());
    EXPECT_TRUE(sent.result()->ok);
    // This client also disconnected in the end, but after its outcome, so the callback for lost
    // callers must not have run.
    EXPECT_EQ(gone, 0) << "an answered client is not gone";

    // A plain socket this time, because the client has to vanish while it waits, and sendCapture
    // offers no way to break off.
    QLocalSocket client;
    client.connectToServer(InstanceChannel::socketPath());
    ASSERT_TRUE(processEventsUntil([&] { return client.state() == QLocalSocket::ConnectedState; }));
    client.write(InstanceChannel::captureRequest(windowCapture()));
    // Two replies, as the one of the finished capture is still in the vector.
    ASSERT_TRUE(processEventsUntil([&] { return replies.size() == 2; }));
    ASSERT_TRUE(processEventsUntil([&] { return client.canReadLine(); }));
    // The same notice the first client was given as text, here as the exact line on the wire.
    EXPECT_EQ(client.readLine(), "wait screen\n");
    client.abort();
    EXPECT_TRUE(processEventsUntil([&] { return gone == 1; }));
    // An instance can ask this before it takes a capture whose turn has come, and so learn that
    // nobody is waiting for it.
    EXPECT_FALSE(replies[1].callerWaits());
}

// Where no tray offers Quit, `glimso quit` asks the instance to end: it answers first, then
// quits; without an instance the sender hears nothing back.
TEST(InstanceChannel, QuitIsAnsweredThenCarriedOut)
{
    InstanceServer server;
    int quits = 0;
    server.onQuit = [&] { ++quits; };
    QString why;
    ASSERT_TRUE(server.listen(runtimeFolder(), &why)) << why.toStdString();
    auto sent = QtConcurrent::run([] { return InstanceChannel::sendQuit(3000); });
    ASSERT_TRUE(processEventsUntil([&] { return sent.isFinished(); }));
    // The sender got its answer although the handler ends the instance, which is why the answer
    // has to go out first.
    EXPECT_TRUE(sent.result());
    EXPECT_EQ(quits, 1);
    server.close();
    // After close nobody listens, so the request fails; 300 ms bounds the wait.
    EXPECT_FALSE(InstanceChannel::sendQuit(300));
    EXPECT_TRUE(InstanceChannel::isQuitRequest("quit\n"));
    // The whole line has to match: further words after the verb make it something other than a
    // request to quit.
    EXPECT_FALSE(InstanceChannel::isQuitRequest("quit now\n"));
}
