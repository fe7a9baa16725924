/*
 * Decides what becomes of the capture buffers from the idle time and the system's memory, and
 * parses the two /proc texts that describe that memory. It keeps no state: a value that could not
 * be parsed stays unset, which decide() takes as a reason to release if it is the total or
 * available memory, but ignores if it is the pressure.
 */
#include "app/idle_policy.h"

#include <QList>

namespace glimso::IdlePolicy {

BufferAction decide(std::chrono::milliseconds idle, uint64_t keptBytes, const MemoryState& memory,
                    std::chrono::milliseconds parkAfter, std::chrono::milliseconds releaseAfter)
{
    if (idle < parkAfter) return BufferAction::keep;
    if (idle >= releaseAfter) return BufferAction::release;
    if (memory.pressureSome10 && *memory.pressureSome10 >= kPressureLimit) return BufferAction::release;
    // Without knowing what is left, nothing is kept for long.
    if (!memory.totalBytes || !memory.availableBytes) return BufferAction::release;
    const double spare = double(*memory.totalBytes) * kSpareShare;
    // Both limits must hold. With 16 GiB in total and 200 MiB kept, 15% is about 2458 MiB but 16
    // times the kept bytes is 3200 MiB, so less than 3200 MiB available means release. Dividing
    // the available bytes avoids an overflow in multiplying the kept ones.
    if (double(*memory.availableBytes) < spare || *memory.availableBytes / kSpareTimesKept < keptBytes)
        return BufferAction::release;
    return BufferAction::park;
}

MemoryState parseMemInfo(const QByteArray& meminfo)
{
    MemoryState state;
    for (const QByteArray& line : meminfo.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        bool ok = false;
        uint64_t value = parts[1].toULongLong(&ok);
        if (!ok) continue;
        if (parts.size() >= 3 && parts[2] == "kB") value *= 1024;
        if (parts[0] == "MemTotal:") state.totalBytes = value;
        else if (parts[0] == "MemAvailable:") state.availableBytes = value;
    }
    return state;
}

std::optional<double> parsePressure(const QByteArray& pressure)
{
    for (const QByteArray& line : pressure.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.isEmpty() || parts[0] != "some") continue;
        // In "some avg10=0.12 avg60=0.05" the text after the six characters of "avg10=" gives
        // 0.12.
        for (const QByteArray& part : parts)
            if (part.startsWith("avg10=")) {
                bool ok = false;
                const double value = part.mid(6).toDouble(&ok);
                if (ok) return value;
            }
    }
    return std::nullopt;
}

} // namespace glimso::IdlePolicy
