#include "platform/wayland/portal_picture.h"

#include "core/png_stream.h"
#include "core/regular_file.h"

#include <QFile>
#include <atomic>
#include <system_error>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso {

namespace {

// A picture of every display together; larger is no screen's.
constexpr double kMaxPixels = 268435456.0;

bool isPngName(const char* name)
{
    const std::size_t length = std::strlen(name);
    return length > 4 && std::strcmp(name + length - 4, ".png") == 0 && name[0] != '.';
}

// One inotify instance for the process, used by one picture at a time: closing one waits
// for the kernel's grace period, some 14 ms that a capture would spend waiting.
struct Changes {
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    std::atomic<bool> inUse{false};
};

Changes& sharedChanges()
{
    static Changes changes;
    return changes;
}

} // namespace

struct PortalPicture::State {
    int changes = -1; // the shared inotify: files made, moved in, written
    int watch = -1;   // its watch on the folder
    int wake = -1;    // eventfd: the answer came, or the reading is called off
    int folder = -1;
    std::atomic<bool> whole{false};
    std::atomic<bool> cancelled{false};
    // The thread's results, read after it is joined.
    int file = -1;
    dev_t device = 0;
    ino_t inode = 0;
    QImage image;

    ~State()
    {
        for (int fd : {wake, folder, file})
            if (fd >= 0) ::close(fd);
        if (changes < 0) return;
        if (watch >= 0) ::inotify_rm_watch(changes, watch);
        sharedChanges().inUse.store(false);
    }

    // Waits for the folder to change or for the answer; false when called off.
    bool pause() const
    {
        if (cancelled.load()) return false;
        if (whole.load()) return true;
        pollfd fds[] = {{changes, POLLIN, 0}, {wake, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR) return false;
        if (fds[0].revents & POLLIN) drain(nullptr);
        return !cancelled.load();
    }

    // Reads the folder's pending changes; with `found`, opens the first new PNG of the
    // user's there into it.
    void drain(int* found) const
    {
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t got = ::read(changes, events, sizeof events);
            if (got <= 0) return;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                // Another picture's watch may have left events behind.
                if (!found || *found >= 0 || event->wd != watch || event->len == 0 || (event->mask & IN_ISDIR)) continue;
                if (!(event->mask & (IN_CREATE | IN_MOVED_TO)) || !isPngName(event->name)) continue;
                const int fd = ::openat(folder, event->name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
                struct stat st {};
                if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
                    *found = fd;
                else if (fd >= 0)
                    ::close(fd);
            }
        }
    }

    void run()
    {
        // The file the desktop makes, or none before the answer.
        int found = -1;
        while (found < 0) {
            const bool answered = whole.load() || cancelled.load();
            drain(&found);
            if (found >= 0 || answered) break;
            pollfd fds[] = {{changes, POLLIN, 0}, {wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        }
        if (found < 0 || cancelled.load()) {
            if (found >= 0) ::close(found);
            return;
        }
        file = found;
        struct stat st {};
        if (::fstat(file, &st) != 0) return;
        device = st.st_dev;
        inode = st.st_ino;
        image = PngStream::decode([this](char* into, qsizetype size) { return next(into, size); }, kMaxPixels, nullptr,
                                  nullptr);
    }

    // The file's next bytes as the desktop writes them: the end of what is there so far is
    // the end only once the answer says the file is whole. None once called off, so that
    // the decoding stops there.
    qsizetype next(char* into, qsizetype size) const
    {
        while (!cancelled.load()) {
            const bool complete = whole.load();
            const ssize_t got = ::read(file, into, std::size_t(size));
            if (got > 0) return got;
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return -1;
            if (complete || !pause()) return 0;
        }
        return 0;
    }
};

PortalPicture::PortalPicture(std::unique_ptr<State> state) : m_state(std::move(state)) {}

std::unique_ptr<PortalPicture> PortalPicture::follow(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (name.isEmpty()) return nullptr;
    Changes& changes = sharedChanges();
    if (changes.fd < 0 || changes.inUse.exchange(true)) return nullptr;
    auto state = std::make_unique<State>();
    state->changes = changes.fd;
    state->drain(nullptr); // what an earlier watch left
    state->watch = ::inotify_add_watch(changes.fd, name.constData(),
                                       IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE | IN_ONLYDIR);
    state->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    state->folder = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (state->watch < 0 || state->wake < 0 || state->folder < 0) return nullptr;
    std::unique_ptr<PortalPicture> picture(new PortalPicture(std::move(state)));
    try {
        picture->m_thread = std::thread([state = picture->m_state.get()] { state->run(); });
    } catch (const std::system_error&) {
        return nullptr; // no thread to be had (memory short): the picture is read whole
    }
    return picture;
}

PortalPicture::~PortalPicture()
{
    m_state->cancelled.store(true);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_state->wake, &one, sizeof one);
    if (m_thread.joinable()) m_thread.join();
}

PortalPicture::Read PortalPicture::take(const QString& path)
{
    m_state->whole.store(true);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_state->wake, &one, sizeof one);
    if (m_thread.joinable()) m_thread.join();
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (m_state->file >= 0 && !m_state->image.isNull() && !name.isEmpty() && ::lstat(name.constData(), &st) == 0
        && S_ISREG(st.st_mode) && st.st_dev == m_state->device && st.st_ino == m_state->inode) {
        m_followed = true;
        return {std::move(m_state->image), {}, false};
    }
    m_state->image = QImage();
    return read(path);
}

PortalPicture::Read PortalPicture::read(const QString& path)
{
    const RegularFile::Read bytes = RegularFile::read(path);
    if (!bytes) return {{}, bytes.error, false};
    Read picture;
    PngStream::Status status = PngStream::Status::failed;
    picture.image = PngStream::decode(*bytes.bytes, kMaxPixels, &status, &picture.error);
    picture.otherFormat = status == PngStream::Status::unsupported;
    return picture;
}

} // namespace glimso
