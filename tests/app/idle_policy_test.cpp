/*
 * Checks the decision whether a capture buffer is kept, parked or released, and the parsing of the
 * kernel text that supplies its memory figures. The decision takes the idle time, the size of what
 * is kept and the state of memory. A short idle time keeps the buffer whatever the memory looks
 * like, a long one releases it, and in between memory decides between parking and releasing.
 */
#include "app/idle_policy.h"

#include <gtest/gtest.h>

using namespace glimso;
using namespace std::chrono_literals;

namespace {

constexpr uint64_t MB = 1ull << 20;
constexpr uint64_t GB = 1ull << 30;

struct Case {
    const char* what;
    std::chrono::milliseconds idle;
    uint64_t kept;
    MemoryState memory;
    BufferAction expected;
};

} // namespace

TEST(IdlePolicy, KeepsWhileCapturesComeParksWithMemoryToSpareAndReleasesOtherwise)
{
    const MemoryState plenty{16 * GB, 12 * GB, 0.0};
    // The cases sit on both sides of each bound. 2 of 16 GB is 12.5 %, under the 15 % needed,
    // while 3 of 20 GB is exactly 15 % and parks. 300 MB is more than 4 GB / 16 = 256 MB and is
    // released, though 25 % of memory is available. A missing pressure figure still parks, but
    // missing memory sizes release.
    const Case cases[] = {
        {"a burst: nothing touched", 4999ms, 66 * MB, plenty, BufferAction::keep},
        {"a burst, even short of memory", 1s, 66 * MB, {16 * GB, 100 * MB, 30.0}, BufferAction::keep},
        {"idle with memory to spare", 5s, 66 * MB, plenty, BufferAction::park},
        {"still within the minutes", 9min + 59s, 66 * MB, plenty, BufferAction::park},
        {"minutes without a capture", 10min, 66 * MB, plenty, BufferAction::release},
        {"the system stalls on memory", 6s, 66 * MB, {16 * GB, 12 * GB, 0.5}, BufferAction::release},
        {"a little stall is no pressure", 6s, 66 * MB, {16 * GB, 12 * GB, 0.4}, BufferAction::park},
        {"no pressure figures (older kernels)", 6s, 66 * MB, {16 * GB, 12 * GB, std::nullopt}, BufferAction::park},
        {"under 15 % of memory available", 6s, 66 * MB, {16 * GB, 2 * GB, 0.0}, BufferAction::release},
        {"15 % available is enough", 6s, 66 * MB, {20 * GB, 3 * GB, 0.0}, BufferAction::park},
        {"what is kept is over a sixteenth of what is left", 6s, 300 * MB, {16 * GB, 4 * GB, 0.0}, BufferAction::release},
        {"memory not known", 6s, 66 * MB, {std::nullopt, std::nullopt, 0.0}, BufferAction::release},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdlePolicy::decide(c.idle, c.kept, c.memory), c.expected) << c.what;
}

TEST(IdlePolicy, TheTimesCanBeChosen)
{
    const MemoryState plenty{16 * GB, 12 * GB, 0.0};
    // Both bounds belong to the later state: 49 ms keeps, 50 ms already parks, and 400 ms
    // releases.
    EXPECT_EQ(IdlePolicy::decide(49ms, 0, plenty, 50ms, 400ms), BufferAction::keep);
    EXPECT_EQ(IdlePolicy::decide(50ms, 0, plenty, 50ms, 400ms), BufferAction::park);
    EXPECT_EQ(IdlePolicy::decide(400ms, 0, plenty, 50ms, 400ms), BufferAction::release);
}

TEST(IdlePolicy, ReadsTheKernelsMemoryFigures)
{
    const MemoryState m = IdlePolicy::parseMemInfo("MemTotal:       24678064 kB\n"
                                                   "MemFree:         6000000 kB\n"
                                                   "MemAvailable:   22722500 kB\n"
                                                   "Buffers:           12 kB\n");
    EXPECT_EQ(m.totalBytes, 24678064ull * 1024);
    EXPECT_EQ(m.availableBytes, 22722500ull * 1024);
    // A figure that can't be read gives nothing rather than 0, which would look like a machine
    // without memory.
    EXPECT_FALSE(IdlePolicy::parseMemInfo("MemTotal: lots\n").totalBytes);
    EXPECT_FALSE(IdlePolicy::parseMemInfo("").availableBytes);

    // The value comes from avg10 of the "some" line; the "full" line is no substitute, as the next
    // check shows.
    EXPECT_EQ(IdlePolicy::parsePressure("some avg10=1.25 avg60=0.50 avg300=0.00 total=25891\n"
                                        "full avg10=0.75 avg60=0.00 avg300=0.00 total=21712\n"),
              1.25);
    EXPECT_EQ(IdlePolicy::parsePressure("full avg10=3.00 avg60=0.00 avg300=0.00 total=1\n"), std::nullopt);
    EXPECT_EQ(IdlePolicy::parsePressure(""), std::nullopt);
    EXPECT_EQ(IdlePolicy::parsePressure("some avg10=x\n"), std::nullopt);
}
