/*
 * Asks KWin over the session bus for a picture and reads the pixels from a pipe. The capture
 * functions choose a method, its arguments and its options; call makes the pipe, sends the writing
 * end with the message, waits for the reply and then drains the reading end through readPipe. The
 * reply's map describes the pixels, and imageFromRaw checks it against the bytes before building
 * an image. Failures come back as a Result with a null image and an error text, with flags for a
 * refusal and an unknown screen.
 */
#include "platform/wayland/kwin_screenshot.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace glimso::KWinScreenshot {

namespace {

const QString kService = QStringLiteral("org.kde.KWin.ScreenShot2");
const QString kPath = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString kInterface = QStringLiteral("org.kde.KWin.ScreenShot2");
const QString kNotAuthorized = QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized");
const QString kInvalidScreen = QStringLiteral("org.kde.KWin.ScreenShot2.Error.InvalidScreen");
constexpr int kTimeoutMs = 5000; // the answer and the pixels each; KWin takes a frame

// Reads until `expected` bytes or the end of the pipe, whichever comes first.
QByteArray readPipe(int fd, qsizetype expected, QString* error)
{
    // With no known size (expected of 0 or less) only the end of the pipe stops the loop. Bytes
    // cut short by an early end are returned without an error here; imageFromRaw then finds them
    // too few.
    QByteArray bytes;
    bytes.reserve(expected > 0 ? expected : 0);
    QDeadlineTimer deadline(kTimeoutMs);
    char chunk[65536];
    while (expected <= 0 || bytes.size() < expected) {
        pollfd p{fd, POLLIN, 0};
        // One deadline spans the whole loop, so a slow trickle cannot stretch the wait; once it
        // has passed, poll gets 0 and merely reports what is already there.
        const int ready = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            *error = ready == 0 ? QStringLiteral("KWin sent no pixels in time") : QStringLiteral("the pipe broke");
            return {};
        }
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) {
            *error = QStringLiteral("the pipe broke");
            return {};
        }
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return bytes;
}

Result call(const QString& method, const QList<QVariant>& arguments, const QVariantMap& options)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {{}, QStringLiteral("no session bus"), false};
    // Close-on-exec keeps both ends out of programs started meanwhile, where a stray writing end
    // would hold the pipe open.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {{}, QStringLiteral("no pipe"), false};
    QDBusMessage reply;
    {
        // The message holds a copy of the writing end: it must be gone before reading, or
        // the pipe would never end.
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        for (const QVariant& argument : arguments) message << argument;
        // QDBusUnixFileDescriptor duplicates the descriptor, so ours can be closed at once.
        message << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        ::close(fds[1]);
        reply = bus.call(message, QDBus::Block, kTimeoutMs);
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        ::close(fds[0]);
        // The error's name, not its text, tells a refusal or an unknown screen from other
        // failures.
        const bool refused = reply.errorName() == kNotAuthorized;
        return {{}, QStringLiteral("KWin: ") + (reply.errorMessage().isEmpty() ? QStringLiteral("no answer") : reply.errorMessage()),
                refused, reply.errorName() == kInvalidScreen};
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().first());
    // A stride of 7680 bytes and 1080 rows make 8294400 bytes. Missing entries count as 0, and the
    // pipe is then read to its end.
    const qsizetype expected = qsizetype(results.value(QStringLiteral("stride")).toLongLong())
                               * results.value(QStringLiteral("height")).toLongLong();
    QString error;
    const QByteArray bytes = readPipe(fds[0], expected, &error);
    ::close(fds[0]);
    if (!error.isEmpty()) return {{}, error, false};
    QImage image = imageFromRaw(results, bytes, &error);
    return {std::move(image), error, false};
}

} // namespace

// Without a session bus the interface is null and the answer is false. A registered name does not
// yet mean that KWin will grant a capture.
bool offered()
{
    const QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
    return names && names->isServiceRegistered(kService).value();
}

QImage imageFromRaw(const QVariantMap& results, const QByteArray& bytes, QString* error)
{
    const QString type = results.value(QStringLiteral("type")).toString();
    const qint64 width = results.value(QStringLiteral("width")).toLongLong();
    const qint64 height = results.value(QStringLiteral("height")).toLongLong();
    const qint64 stride = results.value(QStringLiteral("stride")).toLongLong();
    const qint64 format = results.value(QStringLiteral("format")).toLongLong();
    if (type != QLatin1String("raw")) {
        *error = QStringLiteral("KWin sent a picture of type \"%1\"").arg(type);
        return {};
    }
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) {
        *error = QStringLiteral("KWin sent pixels in an unknown format (%1)").arg(format);
        return {};
    }
    const QImage::Format qtFormat = QImage::Format(format);
    const int depth = QImage::toPixelFormat(qtFormat).bitsPerPixel();
    // A row must hold its pixels: 1920 pixels of 32 bits need 61440 bits, which a stride of 7680
    // bytes just provides. The byte count is checked because QImage reads the buffer without
    // knowing its length.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || stride * 8 < width * depth
        || bytes.size() < stride * height) {
        *error = QStringLiteral("KWin sent %1 bytes for a %2x%3 picture of stride %4")
                     .arg(bytes.size()).arg(width).arg(height).arg(stride);
        return {};
    }
    // A copy: the image must own its pixels once `bytes` is gone.
    return QImage(reinterpret_cast<const uchar*>(bytes.constData()), int(width), int(height), int(stride), qtFormat)
        .copy();
}

Result captureArea(const Rect& area)
{
    // Edges are widened to whole numbers and the size is taken from them. The types matter too:
    // D-Bus carries the position as signed and the size as unsigned integers.
    const int x = int(std::floor(area.minX())), y = int(std::floor(area.minY()));
    const int right = int(std::ceil(area.maxX())), bottom = int(std::ceil(area.maxY()));
    if (right <= x || bottom <= y) return {{}, QStringLiteral("an empty area"), false};
    return call(QStringLiteral("CaptureArea"), {x, y, uint(right - x), uint(bottom - y)},
                {{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), true}});
}

Result captureScreen(const QString& name)
{
    // In native resolution the picture can have more pixels than the screen has points, so its
    // density has to be worked out from its size.
    return call(QStringLiteral("CaptureScreen"), {name},
                {{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), true}});
}

Result captureWindow(const QString& handle)
{
    return call(QStringLiteral("CaptureWindow"), {handle},
                {{QStringLiteral("include-cursor"), false},
                 {QStringLiteral("include-decoration"), true},
                 {QStringLiteral("include-shadow"), false},
                 {QStringLiteral("native-resolution"), true}});
}

} // namespace glimso::KWinScreenshot
