#pragma once

#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#if defined(__linux__)
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvik::bench {

namespace detail {
inline std::vector<std::function<void()>> &endOfRun() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
} // namespace detail

// `step` runs once the last case has run, while the application still stands: a database
// connection may not outlive Qt's SQL drivers, and a company's folder goes with its connection.
inline void atEndOfRun(std::function<void()> step) {
    detail::endOfRun().push_back(std::move(step));
}

// One company per size, built the first time a case asks for that size and shared by every later
// case of it; all of them closed and their folders removed at the end of the run.
template <typename Company> class CompanyCache {
public:
    CompanyCache() {
        atEndOfRun([this] { made_.clear(); });
    }
    CompanyCache(const CompanyCache &) = delete;
    CompanyCache &operator=(const CompanyCache &) = delete;

    // `build(size)` gives a std::unique_ptr<Company>.
    template <typename Build> Company &get(qint64 size, Build &&build) {
        auto &c = made_[size];
        if (!c)
            c = build(size);
        return *c;
    }

private:
    std::map<qint64, std::unique_ptr<Company>> made_;
};

// The label of a case whose size is its first argument, counted in lines.
inline void labelLines(benchmark::State &state) {
    state.SetLabel(QStringLiteral("%1 lines").arg(state.range(0)).toStdString());
}

// The process's peak resident memory in MB since the start or the last resetPeakMemory() (Linux;
// 0 elsewhere).
inline double peakMemoryMB() {
#if defined(__linux__)
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; // kB
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
#else
    return 0;
#endif
}

// Starts the peak anew from what the process holds now (Linux: the company's pages stay counted).
// The heap a finished case freed is handed back first, or it would stay counted in the next case.
inline void resetPeakMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
#if defined(__linux__)
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
#endif
}

// Put before a case's loop: its peak memory, from there to the end of the case, goes in the
// case's "peak_MB" counter.
class PeakMemory {
public:
    explicit PeakMemory(benchmark::State &state) : state_(state) { resetPeakMemory(); }
    ~PeakMemory() { state_.counters["peak_MB"] = peakMemoryMB(); }
    PeakMemory(const PeakMemory &) = delete;
    PeakMemory &operator=(const PeakMemory &) = delete;

private:
    benchmark::State &state_;
};

// The sizes most cases run at, 10,000 and 1,000,000 lines, timed in milliseconds:
//     BENCHMARK(StockPosition)->Apply(atBothSizes)->Iterations(1);
inline void atBothSizes(benchmark::internal::Benchmark *b) {
    b->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// The body of every benchmark's main(): the cases run under `Application` (QApplication for those
// that lay out text or open widgets, with no display needed) and the program's own allocator
// settings, then what they made is dropped.
template <typename Application = QCoreApplication> int runBenchmarks(int argc, char **argv) {
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // As the program starts: freed memory is kept for the next use (a PDF's pages each take and
    // free two buffers of 10 MB in Qt's writer; handed back and faulted in again at every page,
    // they cost as much CPU as the page's text).
    platform::keepFreedMemory();
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // A case that throws ends the run, but what the cases made is still dropped.
    int status = 0;
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "A case failed: %s\n", e.what());
        status = 1;
    }
    benchmark::Shutdown();
    for (const auto &step : detail::endOfRun())
        step();
    detail::endOfRun().clear();
    return status;
}

} // namespace tarvik::bench
