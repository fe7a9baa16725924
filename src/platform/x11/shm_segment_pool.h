#pragma once

#include "platform/x11/shm_segment.h"
#include "platform/x11/x11_connection.h"

#include <QImage>
#include <memory>
#include <mutex>
#include <vector>

namespace glimso {

// The shared-memory segments grabs land in. A large grab's image is its segment itself,
// with no copy in between; the segment comes back to the pool when the last copy of the
// image is gone. Between captures the segments are parked (the X server keeps their
// pages, this process lets go of them) and released only when asked. Thread-safe; the
// images may outlive whoever made the pool.
class ShmSegmentPool : public std::enable_shared_from_this<ShmSegmentPool> {
public:
    static std::shared_ptr<ShmSegmentPool> make(std::shared_ptr<X11Connection> connection);

    // A free segment of at least `bytes`, in use until given back or wrapped; one far
    // larger than needed is not taken for an image that keeps it. Null when shared memory
    // cannot be had at all (then never tried again).
    ShmSegment* acquire(size_t bytes, bool forImage);
    void giveBack(ShmSegment* segment);
    // An image over the segment's first height rows of width pixels (kImageFormat); the
    // segment returns to the pool with the image's last copy.
    QImage wrap(ShmSegment* segment, int width, int height);

    // Parks every free segment; returns the bytes now held for us by the server alone.
    size_t park();
    // Frees every free segment; returns how many bytes went.
    size_t release();
    size_t heldBytes() const;
    bool broken() const;
    void disable();

private:
    explicit ShmSegmentPool(std::shared_ptr<X11Connection> connection);

    struct Entry {
        std::unique_ptr<ShmSegment> segment;
        bool inUse = false;
    };

    std::shared_ptr<X11Connection> m_connection;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    bool m_broken = false;
    bool m_sysV = false; // the server took no memory file
};

} // namespace glimso
