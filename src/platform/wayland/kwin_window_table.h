#pragma once

#include "core/geometry.h"

#include <QString>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace glimso {

// KWin names its windows by internal ids (UUIDs); Glimso's window list numbers them. The
// table keeps each window's number for as long as KWin knows it, and what the last listing
// said of it, so that a window picked from that listing can be captured alone.
class KWinWindowTable {
public:
    struct Window {
        uint32_t id = 0;
        QString handle; // KWin's internal id
        Rect rect;      // its frame, global points
        int32_t pid = 0;
        Rect pictured;  // what KWin's picture of it shows (frame and shadow); null: the frame
    };

    // The number for `handle`, the same at every call.
    uint32_t idFor(const QString& handle)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_ids.find(handle);
        if (found == m_ids.end()) found = m_ids.emplace(handle, m_next++).first;
        return found->second;
    }
    // The windows of the latest listing, front to back.
    void setListed(std::vector<Window> windows)
    {
        std::lock_guard lock(m_mutex);
        m_listed = std::move(windows);
    }
    std::optional<Window> find(uint32_t id) const
    {
        std::lock_guard lock(m_mutex);
        for (const Window& w : m_listed)
            if (w.id == id) return w;
        return std::nullopt;
    }
    // Those of one process, back to front (the order to paint them in).
    std::vector<Window> ofProcess(int32_t pid) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<Window> found;
        for (auto w = m_listed.rbegin(); w != m_listed.rend(); ++w)
            if (w->pid == pid) found.push_back(*w);
        return found;
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, uint32_t> m_ids;
    uint32_t m_next = 1;
    std::vector<Window> m_listed;
};

} // namespace glimso
