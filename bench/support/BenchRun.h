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

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvik::bench {

// ---- The smoke run ----
// The tests' run starts every benchmark program once (bench/run-smallest, labelled "bench") to
// prove it still works, not to time it: run-smallest sets TARVIK_BENCH_SMOKE=1, lists the cases
// and runs each at the smallest size the program registers for it. In a smoke run:
//  - a case runs one iteration: register its timing with MinTime(bench::minTime(s)) and
//    Iterations(bench::iterations(n)), never with a bare number;
//  - a case's sizes are a hundredth of the real ones: register each with bench::size(n) (or
//    Apply(bench::atBothSizes) or Apply(bench::upToAHundredThousand)), so that its smallest is a
//    tiny fixture (100 lines, not 10,000);
//  - a fixture whose size is not a case's argument (a day of 1,000 bookings) takes
//    bench::smokeOr(real, tiny).
// A person running a program by hand gets its real sizes and timings: nothing here changes them.
//
//   bench/run-smallest build/bin/bench_lookup        the smoke run the tests make
//   TARVIK_BENCH_SMOKE=1 build/bin/bench_lookup      every case at its sizes of a smoke run
inline bool smokeRun() {
    static const bool smoke = qEnvironmentVariable("TARVIK_BENCH_SMOKE") == QLatin1String("1");
    return smoke;
}

// `real`, or `tiny` in a smoke run.
template <typename T> T smokeOr(T real, T tiny) {
    return smokeRun() ? tiny : real;
}

// A case's size as registered (lines, folders, milliseconds of a long save): `n`, or a hundredth
// of it in a smoke run.
//     BENCHMARK(Fill)->Arg(bench::size(10000))->Arg(bench::size(100000));
inline int64_t size(int64_t n) {
    return smokeOr<int64_t>(n, n / 100);
}

// A case's least measuring time in seconds; in a smoke run as little as one iteration takes.
inline double minTime(double seconds) {
    return smokeOr(seconds, 1e-9);
}

// A case's fixed count of iterations; one in a smoke run.
inline benchmark::IterationCount iterations(benchmark::IterationCount count) {
    return smokeOr<benchmark::IterationCount>(count, 1);
}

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

namespace detail {
// The peak of the whole run so far: each case's reset also resets the peak the kernel reports
// for the process (what /usr/bin/time shows), so the run keeps its own.
inline double &wholeRunPeakMB() {
    static double peak = 0;
    return peak;
}
} // namespace detail

// Starts the peak anew from what the process holds now (Linux: the company's pages stay counted).
// The heap a finished case freed is handed back first, or it would stay counted in the next case.
inline void resetPeakMemory() {
    detail::wholeRunPeakMB() = std::max(detail::wholeRunPeakMB(), peakMemoryMB());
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
    b->Arg(size(10000))->Arg(size(1000000))->Unit(benchmark::kMillisecond);
}

// The sizes of the cases that go no larger than 100,000 lines: 10,000 and 100,000, in milliseconds.
inline void upToAHundredThousand(benchmark::internal::Benchmark *b) {
    b->Arg(size(10000))->Arg(size(100000))->Unit(benchmark::kMillisecond);
}

// The message of a case skipped because TARVIK_TEST_PG names no server: a skip, not a failure.
inline constexpr const char *serverNotSet = "TARVIK_TEST_PG is not set";

namespace detail {
// Passes every case on to the reporter the flags chose, and remembers the first case that failed.
// The CSV reporter fixes its columns from the first case and stops the run at a counter it has not
// seen, so for CSV the runs are held until the end and written with every counter any case set
// (a case that lacks one leaves its field empty).
class WholeRunReporter : public benchmark::BenchmarkReporter {
public:
    explicit WholeRunReporter(benchmark::BenchmarkReporter *shown)
        : shown_(shown), holdToEnd_(isCsv(shown)) {}
    bool ReportContext(const Context &context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.error_occurred && run.error_message != serverNotSet && firstFailure_.empty())
                firstFailure_ = run.benchmark_name() + ": " + run.error_message;
        if (holdToEnd_)
            held_.insert(held_.end(), runs.begin(), runs.end());
        else
            shown_->ReportRuns(runs);
    }
    void Finalize() override {
        if (!held_.empty())
            shown_->ReportRuns(held_);
        held_.clear();
        shown_->Finalize();
    }
    const std::string &firstFailure() const { return firstFailure_; }

private:
    static bool isCsv(benchmark::BenchmarkReporter *reporter) {
        // The library marks its CSV reporter deprecated; --benchmark_format=csv still makes one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return dynamic_cast<benchmark::CSVReporter *>(reporter) != nullptr;
#pragma GCC diagnostic pop
    }

    benchmark::BenchmarkReporter *shown_;
    bool holdToEnd_;
    std::vector<Run> held_;
    std::string firstFailure_;
};
} // namespace detail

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
    // The flags read and the figures print alike on every machine, as the tests' do: the
    // application sets the C library's locale from the environment, in which a German one reads
    // --benchmark_min_time=0.001 as no number and prints "24,7 MB".
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // A case that throws ends the run, but what the cases made is still dropped. A case whose
    // measured work failed (skipped with an error) makes the run exit non-zero with its message.
    int status = 0;
    const std::unique_ptr<benchmark::BenchmarkReporter> shown(
        benchmark::CreateDefaultDisplayReporter());
    detail::WholeRunReporter reporter(shown.get());
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception &e) {
        reporter.Finalize();
        std::fprintf(stderr, "A case failed: %s\n", e.what());
        status = 1;
    }
    if (status == 0 && !reporter.firstFailure().empty()) {
        std::fprintf(stderr, "A case failed: %s\n", reporter.firstFailure().c_str());
        status = 1;
    }
    // Cases reset the kernel's peak, so /usr/bin/time reports the last case's: print the run's.
    std::fprintf(stderr, "Peak memory of the whole run: %.1f MB\n",
                 std::max(detail::wholeRunPeakMB(), peakMemoryMB()));
    benchmark::Shutdown();
    for (const auto &step : detail::endOfRun())
        step();
    detail::endOfRun().clear();
    return status;
}

} // namespace tarvik::bench
