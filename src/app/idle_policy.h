#pragma once

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <optional>

namespace glimso {

// What the system says about its memory (each part may be unknown).
struct MemoryState {
    std::optional<uint64_t> totalBytes;     // MemTotal
    std::optional<uint64_t> availableBytes; // MemAvailable
    std::optional<double> pressureSome10;   // % of the last 10 s some task stalled on memory
};

// What to do with the buffers that make the next capture fast, some time after the last
// capture: keep them as they are, park them (this process lets go of its pages, the X
// server keeps the buffers), or release them altogether.
enum class BufferAction { keep, park, release };

namespace IdlePolicy {

inline constexpr std::chrono::milliseconds kParkAfter{5000};
// However much memory there is: a screenshot tool idle this long is not in a burst.
inline constexpr std::chrono::milliseconds kReleaseAfter{std::chrono::minutes(10)};
// Memory to spare: this share of the whole at least, and this many times what is kept.
inline constexpr double kSpareShare = 0.15;
inline constexpr uint64_t kSpareTimesKept = 16;
// Any stall on memory worth the name.
inline constexpr double kPressureLimit = 0.5;

// `idle` since the last capture; `keptBytes` what the buffers hold.
BufferAction decide(std::chrono::milliseconds idle, uint64_t keptBytes, const MemoryState& memory,
                    std::chrono::milliseconds parkAfter = kParkAfter,
                    std::chrono::milliseconds releaseAfter = kReleaseAfter);

// Parts of /proc/meminfo and /proc/pressure/memory; what is missing stays unknown.
MemoryState parseMemInfo(const QByteArray& meminfo);
std::optional<double> parsePressure(const QByteArray& pressure);

} // namespace IdlePolicy
} // namespace glimso
