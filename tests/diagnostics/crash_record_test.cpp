#include "diagnostics/crash_record.h"
#include "diagnostics/crash_summary.h"
#include "diagnostics/crash_symbols.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace glimso;

namespace {
const QByteArray kMaps = "55d0c0000000-55d0c0010000 r-xp 00001000 08:01 42 /opt/Work Files/glimso\n"
                         "7f0000000000-7f0000100000 r--p 00000000 08:01 43 /usr/lib/glimso/glimso_app.so\n"
                         "7f0000100000-7f0000200000 r-xp 00100000 08:01 43 /usr/lib/glimso/glimso_app.so\n"
                         "7f1000000000-7f1000001000 rw-p 00000000 00:00 0 [heap]\n";
} // namespace

// What the handler writes at a crash reads back into a report that the summary parser
// takes, frames placed in their modules by offset and no path anywhere.
TEST(CrashRecord, ARecordBecomesAReportWithModuleNamesOnly)
{
    const QByteArray raw = "glimso-crash 1\nsignal 11\naddress 0x0000000000000010\n"
                           "frame 0x00007f0000100040\nframe 0x000055d0c0000020\nframe 0x0000000000001234\n"
                           "message uncaught exception: bad things\nmaps\n"
                           + kMaps;
    const auto record = CrashRecord::parse(raw);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->signal, 11);
    EXPECT_EQ(record->frames.size(), 3u);
    const QByteArray ips = record->toIps({"Glimso", "org.glimso.Glimso", "0.1.0", "1", "Debian 12"},
                                         QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    EXPECT_FALSE(ips.contains("/usr/lib")) << ips.constData();
    EXPECT_FALSE(ips.contains("Work Files")) << ips.constData();
    const auto summary = CrashSummary::parse(QString::fromUtf8(ips), "ada", "/home/ada");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->appName, "Glimso");
    EXPECT_EQ(summary->exception, "EXC_CRASH (SIGSEGV) at 0x0000000000000010");
    EXPECT_EQ(summary->termination, "SIGNAL: Segmentation fault: 11");
    EXPECT_EQ(summary->messages, QStringList{"uncaught exception: bad things"});
    // The module's offset: 0x40 into its code mapping, which starts 0x100000 into the file.
    EXPECT_EQ(summary->frames, (QStringList{CrashFrames::line(0, "glimso_app.so", "+ 1048640"),
                                            CrashFrames::line(1, "glimso", "+ 4128"),
                                            CrashFrames::line(2, "???", "+ 4660")}));
}

// A crash while the record was being written leaves it cut short: before its signal it is
// no record; after, what is there is used.
TEST(CrashRecord, CutShortRecords)
{
    for (const QByteArray raw : {QByteArray(), QByteArray("glimso-crash 1\n"), QByteArray("glimso-crash 1\nsig"),
                                 QByteArray("garbage\nsignal 11\n"), QByteArray("glimso-crash 1\nsignal 0\n"),
                                 QByteArray("glimso-crash 1\nsignal 4000\n")})
        EXPECT_FALSE(CrashRecord::parse(raw)) << raw.constData();
    const auto partial = CrashRecord::parse("glimso-crash 1\nsignal 6\naddress 0x0\nframe 0x12\nframe 0x");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->frames, std::vector<quint64>{0x12});
    EXPECT_TRUE(CrashSummary::parse(QString::fromUtf8(partial->toIps({}, QDateTime::currentDateTime())), "a", "/h"));
}

// Not inlined and with external linkage, so it has an entry in the test binary's symbols.
extern "C" __attribute__((noinline)) int glimsoCrashSymbolProbe(int x) { return x * 3 + 1; }

// At the next start the frames are named from the modules' symbol tables; a module whose
// file has since been replaced (another inode) is left unnamed rather than named wrongly.
TEST(CrashRecord, FramesAreNamedFromTheModulesSymbols)
{
    QFile self(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray maps = self.readAll();
    // As a return address: one byte into the function, just after a call at its start.
    const quint64 inProbe = quint64(reinterpret_cast<quintptr>(&glimsoCrashSymbolProbe)) + 1;

    const FrameSymbolizer symbols(maps);
    const auto named = symbols.symbolFor(inProbe);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name, "glimsoCrashSymbolProbe");
    EXPECT_EQ(named->offset, 1u);
    EXPECT_FALSE(symbols.symbolFor(0x10)); // in no module

    const auto record = CrashRecord::parse("glimso-crash 1\nsignal 11\nframe " + QByteArray::number(inProbe)
                                           + "\nmaps\n" + maps);
    ASSERT_TRUE(record);
    const QByteArray ips = record->toIps({}, QDateTime::currentDateTime(),
                                         [&symbols](quint64 a) { return symbols.symbolFor(a); });
    const auto summary = CrashSummary::parse(QString::fromUtf8(ips), "a", "/h");
    ASSERT_TRUE(summary);
    ASSERT_FALSE(summary->frames.isEmpty());
    EXPECT_TRUE(summary->frames.first().contains("glimsoCrashSymbolProbe + 1")) << summary->frames.first().toStdString();

    // The same maps with every inode changed: the files are not the ones that crashed.
    QByteArray replaced;
    for (const CrashMapping& m : executableMappings(maps))
        replaced += QByteArray::number(m.start, 16) + '-' + QByteArray::number(m.end, 16) + " r-xp "
                    + QByteArray::number(m.offset, 16) + " 08:01 " + QByteArray::number(m.inode + 1) + ' '
                    + m.path.toUtf8() + '\n';
    EXPECT_FALSE(FrameSymbolizer(replaced).symbolFor(inProbe));
}
