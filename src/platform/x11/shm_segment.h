#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace glimso {

// One shared-memory segment the X server writes images into: a memory file handed to the
// server (SysV shared memory where the server takes no file descriptors). The first touch
// of a fresh page, on either side, costs far more than the grab itself, so segments are
// kept; parking one lets go of this process's hold on its pages while the server keeps
// them, so the next capture finds them in place.
class ShmSegment {
public:
    // A segment of `bytes`, attached to the server and touched on our side; null when
    // shared memory cannot be had. `fdRefused` says whether the server took no memory file
    // (then SysV was tried, and later segments should go there at once).
    static std::unique_ptr<ShmSegment> create(xcb_connection_t* connection, size_t bytes,
                                              bool preferSysV, bool* fdRefused);
    ~ShmSegment();
    ShmSegment(const ShmSegment&) = delete;
    ShmSegment& operator=(const ShmSegment&) = delete;

    xcb_shm_seg_t id() const { return m_segment; }
    uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

    // Drops this process's pages of the segment (the contents stay in the segment, which
    // the server still maps); they come back, unchanged, at the next touch.
    void park();
    bool parked() const { return m_parked; }
    // Takes a parked segment's pages back in one call: far cheaper than a fault for each.
    void unpark();

private:
    ShmSegment(xcb_connection_t* connection, xcb_shm_seg_t segment, uint8_t* data, size_t size,
               bool sysV);

    xcb_connection_t* m_connection;
    xcb_shm_seg_t m_segment;
    uint8_t* m_data;
    size_t m_size;
    bool m_sysV;
    bool m_parked = false;
};

} // namespace glimso
