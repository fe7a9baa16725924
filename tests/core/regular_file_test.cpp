// Files are read only when they are regular: a FIFO, socket or device, also behind a
// symbolic link, is refused at once and never waited on.
#include "core/fifo_test_support.h"
#include "core/regular_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

using namespace glimso;

namespace {

// Opening for writing creates the file or empties an existing one, so {} gives a file of zero
// bytes. QFile's destructor flushes and closes it, so the bytes can be read once this returns. It
// returns void because ASSERT_TRUE needs that.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A listening socket's file, kept while the returned descriptor is open.
int bindSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The test uses >= to keep room for a terminating zero, which the zeroed address supplies: in
    // a sun_path of 108 bytes, a path of 107 fits and one of 108 does not.
    if (fd < 0 || size_t(native.size()) >= sizeof address.sun_path) return -1;
    std::copy(native.begin(), native.end(), address.sun_path);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

} // namespace

TEST(RegularFile, ReadsARegularFileAndRefusesEverythingElse)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    writeFile(d.filePath("plain"), "bytes of a file");
    writeFile(d.filePath("empty"), {});
    ASSERT_TRUE(QFile::link(d.filePath("plain"), d.filePath("link to plain")));
    ASSERT_TRUE(test::makeFifo(d.filePath("fifo")));
    ASSERT_TRUE(QFile::link(d.filePath("fifo"), d.filePath("link to fifo")));
    ASSERT_TRUE(d.mkdir("folder"));
    const int socket = bindSocket(d.filePath("socket"));
    ASSERT_GE(socket, 0);

    // The optional tells a file that was read from one that was refused: the empty file gives an
    // array without bytes, a refusal gives nullopt and its reason in error. Links are followed, so
    // each link row expects what its target's row does.
    const struct {
        QString path;
        std::optional<QByteArray> bytes;
        QString error;
    } cases[] = {
        {d.filePath("plain"), "bytes of a file", {}},
        {d.filePath("empty"), QByteArray(), {}},
        {d.filePath("link to plain"), "bytes of a file", {}},
        {d.filePath("fifo"), std::nullopt, "not a regular file"},
        {d.filePath("link to fifo"), std::nullopt, "not a regular file"},
        {d.filePath("socket"), std::nullopt, "not a regular file"},
        {QStringLiteral("/dev/null"), std::nullopt, "not a regular file"},
        {d.filePath("folder"), std::nullopt, "Is a directory"},
        {d.filePath("missing"), std::nullopt, "No such file or directory"},
        {QString(), std::nullopt, "No such file or directory"},
    };
    for (const auto& c : cases) {
        RegularFile::Read read;
        const bool waited = test::waitsOnFifo({d.filePath("fifo")}, [&] { read = RegularFile::read(c.path); });
        EXPECT_FALSE(waited) << c.path.toStdString();
        EXPECT_EQ(read.bytes, c.bytes) << c.path.toStdString();
        EXPECT_EQ(read.error, c.error) << c.path.toStdString();
    }
    ::close(socket);
}

TEST(RegularFile, TheOpenedFileReadsAndSeeksAndReadStopsAtItsLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain");
    writeFile(path, "0123456789");
    EXPECT_EQ(RegularFile::read(path, 4).bytes, QByteArray("0123"));
    // A limit of 0 is still a successful read: an optional without a value would not equal the
    // empty array.
    EXPECT_EQ(RegularFile::read(path, 0).bytes, QByteArray());

    const RegularFile::Opened opened = RegularFile::open(path);
    ASSERT_TRUE(opened) << opened.error.toStdString();
    EXPECT_EQ(opened->size(), 10);
    EXPECT_EQ(opened->read(3), "012");
    // The position counts from the start of the file, not from the 3 bytes already read: 7 leaves
    // bytes 7 to 9, hence "789".
    ASSERT_TRUE(opened->seek(7));
    EXPECT_EQ(opened->readAll(), "789");
    EXPECT_FALSE(opened->isWritable());
}
