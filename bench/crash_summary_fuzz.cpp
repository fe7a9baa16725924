// Throws mutated crash reports at CrashSummary::parse for a while: the published reports
// beside the project, with bytes flipped, cut, repeated and spliced, and JSON of
// pathological shapes. It only has to come back; a crash here is a bug to keep as a
// test case.
//
//   glimso_crash_fuzz [SECONDS]   (60 by default)
#include "diagnostics/crash_summary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <random>

using namespace glimso;

namespace {

QByteArray mutated(const QByteArray& seed, std::mt19937& random)
{
    QByteArray text = seed;
    std::uniform_int_distribution<int> kind(0, 6);
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits && !text.isEmpty(); ++e) {
        const qsizetype at = qsizetype(random() % quint64(text.size()));
        switch (kind(random)) {
        case 0: text[at] = char(random()); break;                                   // flip a byte
        case 1: text.truncate(at); break;                                           // cut short
        case 2: text.insert(at, text.mid(at, qsizetype(random() % 200))); break;    // repeat a run
        case 3: text.remove(at, qsizetype(random() % 50)); break;                   // drop a run
        case 4: text.insert(at, QByteArray(int(random() % 2000), '[')); break;      // nesting
        case 5: text.insert(at, "99999999999999999999999"); break;                 // huge numbers
        default: text.insert(at, "-1"); break;                                     // negative indices
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    QList<QByteArray> seeds{QByteArray("{}\n{\"threads\":[{\"frames\":[{\"imageIndex\":0}]}],\"usedImages\":[{}]}")};
    const QDir folder(QStringLiteral(GLIMSO_CRASH_FIXTURES));
    for (const QString& name : folder.entryList({QStringLiteral("*.ips")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) seeds << file.readAll();
    }
    std::mt19937 random(20261216);
    QElapsedTimer timer;
    timer.start();
    long runs = 0, parsed = 0;
    while (timer.elapsed() < seconds * 1000LL) {
        const QByteArray text = mutated(seeds[qsizetype(random() % quint64(seeds.size()))], random);
        if (CrashSummary::parse(QString::fromUtf8(text), QStringLiteral("ada"), QStringLiteral("/home/ada")))
            ++parsed;
        ++runs;
    }
    std::printf("%ld mutated reports in %d s, %ld still read as reports, no crash\n", runs, seconds, parsed);
    return 0;
}
