#include "diagnostics/app_log.h"
#include "diagnostics/current_user.h"
#include "diagnostics/redactor.h"

#include <benchmark/benchmark.h>

using namespace glimso;

namespace {

// About 200 characters, like a capture line with a window title and a saved path in it.
QString realisticMessage()
{
    return "done 2880x1800 px, window=“Quarterly plan — LibreOffice Impress” app soffice.bin "
           "pid 4242 saved " + CurrentUser::homePath() +
           "/Pictures/Glimso/Glimso 2025-03-07 at 14.05.09.png, file png, clipboard true";
}

void BM_AppLogInfo(benchmark::State& state)
{
    const QString message = realisticMessage();
    for (auto _ : state)
        AppLog::info("capture", message);
    state.counters["chars"] = double(message.size());
    // Let the file catch up outside the timed loop, so runs do not pile up on each other.
    benchmark::DoNotOptimize(AppLog::recentLines(1));
}
BENCHMARK(BM_AppLogInfo)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_RedactorRedact(benchmark::State& state)
{
    const QString message = realisticMessage();
    const QString user = CurrentUser::loginName();
    const QString home = CurrentUser::homePath();
    for (auto _ : state)
        benchmark::DoNotOptimize(Redactor::redact(message, user, home));
    state.counters["chars"] = double(message.size());
}
BENCHMARK(BM_RedactorRedact)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace
