#include "capture/parallel_deflate.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

using namespace glimso;

namespace {

// Text-like data: repeated words with some noise, the way screen rows repeat.
QByteArray screenLikeData(qsizetype size)
{
    static const char* words[] = {"capture ", "window ", "the ", "settings ", "\x00\x00\x00\x00", "glimso "};
    QRandomGenerator random(7);
    QByteArray data;
    while (data.size() < size) {
        data.append(words[random.bounded(6)]);
        if (random.bounded(10) == 0) data.append(char(random.bounded(256)));
    }
    data.truncate(size);
    return data;
}

QByteArray inflated(const QByteArray& stream, qsizetype expectedSize)
{
    QByteArray out(expectedSize + 1, Qt::Uninitialized);
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())) != Z_OK)
        return "not a zlib stream";
    out.truncate(qsizetype(length));
    return out;
}

} // namespace

TEST(ParallelDeflate, AnyNumberOfPiecesMakesOneStreamOfTheSameBytes)
{
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(5), qsizetype(100000), qsizetype(1500000)}) {
        const QByteArray data = screenLikeData(size);
        for (const int pieces : {1, 2, 3, 8}) {
            const auto stream = ParallelDeflate::zlibStream(data, 6, Z_DEFAULT_STRATEGY, pieces);
            ASSERT_TRUE(stream) << size << " in " << pieces;
            EXPECT_EQ(inflated(*stream, size), data) << size << " in " << pieces;
        }
    }
}

TEST(ParallelDeflate, PiecesPrimedWithTheirPredecessorCostAlmostNothingInSize)
{
    const QByteArray data = screenLikeData(2000000);
    const auto whole = ParallelDeflate::zlibStream(data, 6, Z_DEFAULT_STRATEGY, 1);
    const auto split = ParallelDeflate::zlibStream(data, 6, Z_DEFAULT_STRATEGY, 4);
    ASSERT_TRUE(whole && split);
    EXPECT_LT(double(split->size()), double(whole->size()) * 1.01);
    EXPECT_FALSE(ParallelDeflate::zlibStream(data, 42, Z_DEFAULT_STRATEGY, 2)); // no such level
}

TEST(ParallelDeflate, PiecesMadeOnTheWorkersJoinInOrder)
{
    const QByteArray data = screenLikeData(300000);
    // Pieces of very different sizes, an empty one among them, each led by some, all or
    // more than a window of the bytes before it (only the last 32 KiB of a lead prime).
    const std::vector<qsizetype> cuts = {0, 10, 40000, 40000, 41000, 200000, 300000};
    const std::vector<qsizetype> leads = {0, 5, 100000, 0, 1000, 7};
    // Which pieces go through ISA-L rather than zlib: none, all, every other one.
    int fewRepeats = 0;
    const auto make = [&](int i, ParallelDeflate::Piece& piece) {
        const qsizetype begin = cuts[std::size_t(i)], end = cuts[std::size_t(i) + 1];
        const qsizetype from = std::max<qsizetype>(0, begin - leads[std::size_t(i)]);
        piece.bytes = data.sliced(from, end - from);
        piece.lead = begin - from;
        piece.fewRepeats = fewRepeats == 1 || (fewRepeats == 2 && i % 2 == 1) || (fewRepeats == 3 && i % 2 == 0);
        return true;
    };
    for (fewRepeats = 0; fewRepeats < 4; ++fewRepeats)
        for (const int level : {1, 4, 9}) {
            const auto stream = ParallelDeflate::zlibStream(int(leads.size()), make, level, Z_DEFAULT_STRATEGY);
            ASSERT_TRUE(stream) << level << " " << fewRepeats;
            EXPECT_EQ(inflated(*stream, data.size()), data) << level << " " << fewRepeats;
        }
    fewRepeats = 0;
    // A piece that cannot be made fails the whole stream.
    const auto failing = [&](int i, ParallelDeflate::Piece& piece) { return i != 3 && make(i, piece); };
    EXPECT_FALSE(ParallelDeflate::zlibStream(int(leads.size()), failing, 4, Z_DEFAULT_STRATEGY));
}
