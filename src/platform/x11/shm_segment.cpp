#include "platform/x11/shm_segment.h"

#include "platform/x11/x11_connection.h"

#include <cstring>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

namespace glimso {

ShmSegment::~ShmSegment() { release(); }

void ShmSegment::release()
{
    if (m_segment) {
        xcb_shm_detach(m_connection, m_segment);
        xcb_flush(m_connection);
        m_segment = 0;
    }
    if (m_data) shmdt(m_data);
    m_data = nullptr;
    m_size = 0;
}

bool ShmSegment::reserve(size_t bytes)
{
    if (m_broken) return false;
    if (m_data && m_size >= bytes) return true;
    release();

    const int shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmId < 0) {
        m_broken = true;
        return false;
    }
    void* address = shmat(shmId, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(shmId, IPC_RMID, nullptr);
        m_broken = true;
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(m_connection);
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, segment, shmId, 0)));
    // Marked for removal at once: it goes away with the last of us and the server, even
    // when Glimso crashes.
    shmctl(shmId, IPC_RMID, nullptr);
    if (error) {
        shmdt(address);
        m_broken = true;
        return false;
    }
    m_segment = segment;
    m_data = static_cast<uint8_t*>(address);
    m_size = bytes;
    // Our side's first touch of every page happens now rather than in the first capture,
    // in one call where the kernel can: a fault per page costs far more under a hypervisor.
    if (::madvise(m_data, m_size, MADV_POPULATE_WRITE) != 0) std::memset(m_data, 0, m_size);
    return true;
}

} // namespace glimso
