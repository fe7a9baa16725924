#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

namespace glimso {

// A shared-memory segment the X server writes images into. Kept while captures come:
// touching a new segment's pages costs far more than the grab itself.
class ShmSegment {
public:
    explicit ShmSegment(xcb_connection_t* connection) : m_connection(connection) {}
    ~ShmSegment();
    ShmSegment(const ShmSegment&) = delete;
    ShmSegment& operator=(const ShmSegment&) = delete;

    // Makes sure the segment holds at least `bytes`; false when shared memory cannot be
    // had (a remote display, limits), and then never tried again.
    bool reserve(size_t bytes);
    bool broken() const { return m_broken; }
    // Never to be used (the server has no shared memory).
    void disable() { release(); m_broken = true; }
    // Detaches and frees the segment; reserve() makes a new one.
    void release();

    xcb_shm_seg_t id() const { return m_segment; }
    const uint8_t* data() const { return m_data; }

private:

    xcb_connection_t* m_connection;
    xcb_shm_seg_t m_segment = 0;
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_broken = false;
};

} // namespace glimso
