/*
 * Lends out shared-memory segments and takes them back, so that one segment serves many grabs.
 * Acquiring marks an entry in use; giving it back, directly or through the lease tied to a wrapped
 * image, clears the mark. Parking, releasing and disabling leave entries in use alone, because an
 * image may still point into them. One mutex guards the entries and both flags.
 */
#include "platform/x11/shm_segment_pool.h"

#include "core/image.h"

#include <algorithm>
#include <unistd.h>

namespace glimso {
namespace {

// More would only be sizes of displays that have gone; the free ones are dropped first.
constexpr size_t kMaxSegments = 6;

size_t pageRounded(size_t bytes)
{
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 4096 stays as it is and 4097 becomes 8192.
    return (bytes + page - 1) / page * page;
}

// Travels with a wrapped image as its cleanup data; the shared pointer keeps the pool, and so the
// segment, alive until then.
struct Lease {
    std::shared_ptr<ShmSegmentPool> pool;
    ShmSegment* segment;
};

void endLease(void* info)
{
    auto* lease = static_cast<Lease*>(info);
    lease->pool->giveBack(lease->segment);
    // Deleted last, with the pool's lock already released: this may drop the last reference to the
    // pool and destroy its mutex.
    delete lease;
}

} // namespace

std::shared_ptr<ShmSegmentPool> ShmSegmentPool::make(std::shared_ptr<X11Connection> connection)
{
    return std::shared_ptr<ShmSegmentPool>(new ShmSegmentPool(std::move(connection)));
}

ShmSegmentPool::ShmSegmentPool(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
{
}

ShmSegment* ShmSegmentPool::acquire(size_t bytes, bool forImage)
{
    std::lock_guard lock(m_mutex);
    if (m_broken) return nullptr;
    Entry* best = nullptr;
    for (Entry& e : m_entries) {
        const size_t size = e.segment->size();
        // An image needing 10 MB takes a free segment of 10 to 20 MB but not one of 21 MB, which
        // it would tie up for as long as it lives.
        if (e.inUse || size < bytes || (forImage && size > bytes * 2)) continue;
        if (!best || size < best->segment->size()) best = &e;
    }
    if (best) {
        best->inUse = true;
        return best->segment.get();
    }
    // When all six are in use nothing is dropped, and the list grows past the limit.
    if (m_entries.size() >= kMaxSegments)
        std::erase_if(m_entries, [](const Entry& e) { return !e.inUse; });
    bool fdRefused = false;
    std::unique_ptr<ShmSegment> segment =
        ShmSegment::create(m_connection->get(), pageRounded(bytes), m_sysV, &fdRefused);
    if (!segment) {
        m_broken = true;
        return nullptr;
    }
    m_sysV = fdRefused;
    m_entries.push_back({std::move(segment), true});
    // The pointer survives later growth of the vector, since entries own their segments through
    // unique_ptr.
    return m_entries.back().segment.get();
}

void ShmSegmentPool::giveBack(ShmSegment* segment)
{
    std::lock_guard lock(m_mutex);
    for (Entry& e : m_entries)
        if (e.segment.get() == segment) e.inUse = false;
}

QImage ShmSegmentPool::wrap(ShmSegment* segment, int width, int height)
{
    auto* lease = new Lease{shared_from_this(), segment};
    QImage image(segment->data(), width, height, qsizetype(width) * 4, kImageFormat, endLease, lease);
    // A null image never runs its cleanup function, so the lease is ended by hand.
    if (image.isNull()) endLease(lease);
    return image;
}

size_t ShmSegmentPool::park()
{
    std::lock_guard lock(m_mutex);
    size_t parked = 0;
    for (Entry& e : m_entries) {
        if (e.inUse) continue;
        if (!e.segment->parked()) e.segment->park();
        parked += e.segment->size();
    }
    return parked;
}

size_t ShmSegmentPool::release()
{
    std::lock_guard lock(m_mutex);
    size_t released = 0;
    std::erase_if(m_entries, [&released](const Entry& e) {
        if (e.inUse) return false;
        released += e.segment->size();
        return true;
    });
    return released;
}

size_t ShmSegmentPool::heldBytes() const
{
    std::lock_guard lock(m_mutex);
    size_t held = 0;
    for (const Entry& e : m_entries) held += e.segment->size();
    return held;
}

bool ShmSegmentPool::broken() const
{
    std::lock_guard lock(m_mutex);
    return m_broken;
}

void ShmSegmentPool::disable()
{
    std::lock_guard lock(m_mutex);
    m_broken = true;
    std::erase_if(m_entries, [](const Entry& e) { return !e.inUse; });
}

} // namespace glimso
