#include "platform/x11/shm_segment.h"

#include "platform/x11/x11_connection.h"

#include <cstring>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

namespace glimso {
namespace {

bool attached(xcb_connection_t* c, xcb_void_cookie_t cookie)
{
    XcbReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return !error;
}

// A memory file of `bytes`, mapped and attached; nothing when the server refuses it.
uint8_t* memoryFileSegment(xcb_connection_t* c, xcb_shm_seg_t segment, size_t bytes)
{
    const int fd = ::memfd_create("glimso-capture", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* address = MAP_FAILED;
    if (::ftruncate(fd, off_t(bytes)) == 0)
        address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    // xcb sends the descriptor and closes it; our mapping keeps the file alive.
    if (!attached(c, xcb_shm_attach_fd_checked(c, segment, fd, 0))) {
        ::munmap(address, bytes);
        return nullptr;
    }
    return static_cast<uint8_t*>(address);
}

uint8_t* sysVSegment(xcb_connection_t* c, xcb_shm_seg_t segment, size_t bytes)
{
    const int shmId = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmId < 0) return nullptr;
    void* address = ::shmat(shmId, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        ::shmctl(shmId, IPC_RMID, nullptr);
        return nullptr;
    }
    const bool ok = attached(c, xcb_shm_attach_checked(c, segment, uint32_t(shmId), 0));
    // Marked for removal at once: it goes away with the last of us and the server, even
    // when Glimso crashes.
    ::shmctl(shmId, IPC_RMID, nullptr);
    if (!ok) {
        ::shmdt(address);
        return nullptr;
    }
    return static_cast<uint8_t*>(address);
}

} // namespace

std::unique_ptr<ShmSegment> ShmSegment::create(xcb_connection_t* connection, size_t bytes,
                                               bool preferSysV, bool* fdRefused)
{
    if (bytes == 0) return nullptr;
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    uint8_t* data = preferSysV ? nullptr : memoryFileSegment(connection, segment, bytes);
    if (fdRefused) *fdRefused = preferSysV || !data;
    const bool sysV = !data;
    if (sysV) data = sysVSegment(connection, segment, bytes);
    if (!data) return nullptr;
    // Our side's first touch of every page happens now rather than in the capture, in one
    // call where the kernel can: a fault per page costs far more under a hypervisor.
    if (::madvise(data, bytes, MADV_POPULATE_WRITE) != 0) std::memset(data, 0, bytes);
    return std::unique_ptr<ShmSegment>(new ShmSegment(connection, segment, data, bytes, sysV));
}

ShmSegment::ShmSegment(xcb_connection_t* connection, xcb_shm_seg_t segment, uint8_t* data,
                       size_t size, bool sysV)
    : m_connection(connection), m_segment(segment), m_data(data), m_size(size), m_sysV(sysV)
{
}

ShmSegment::~ShmSegment()
{
    xcb_shm_detach(m_connection, m_segment);
    xcb_flush(m_connection);
    if (m_sysV)
        ::shmdt(m_data);
    else
        ::munmap(m_data, m_size);
}

void ShmSegment::unpark()
{
    if (!m_parked) return;
    ::madvise(m_data, m_size, MADV_POPULATE_WRITE); // where it fails, the faults do the same
    m_parked = false;
}

void ShmSegment::park()
{
    // On a shared mapping this only unmaps our pages: the segment keeps its contents.
    ::madvise(m_data, m_size, MADV_DONTNEED);
    m_parked = true;
}

} // namespace glimso
