#include "capture/parallel_deflate.h"

#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <zlib.h>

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

TEST(ParallelDeflate, SmallDataStaysInOnePiece)
{
    EXPECT_EQ(ParallelDeflate::piecesFor(0), 1);
    EXPECT_EQ(ParallelDeflate::piecesFor(100 * 1024), 1);
    EXPECT_GE(ParallelDeflate::piecesFor(64 * 1024 * 1024), 1);
    EXPECT_LE(ParallelDeflate::piecesFor(64 * 1024 * 1024), std::max(1, QThread::idealThreadCount()));
}
