// Cost of the pick list "Select From...." on a list of all customers: filling it from the
// statement (its first block; the rest is read as the list shows it), opening it (fill, show and
// the first paint), reading every line (the fill and the whole rest, as a search or a sort
// does), a type-ahead that finds the last customer, and a sort by the heading, at 10,000 and
// 100,000 customers (the fills and the opening at 1,000,000 too), on SQLite or PostgreSQL
// (support/BenchCompany.h).
//
//   bench_lookup                                    every case at both sizes
//   bench_lookup --benchmark_filter='^Open/100000(/|$)'

#include "core/session/RunTimeState.h"
#include "lookup/FInvSubList.h"
#include "lookup/FSubList.h"
#include "lookup/SubListFill.h"
#include "platform/Db.h"
#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tarvik;

namespace {

const QString Heading = QStringLiteral(
    "<Customer Name                                  |<Code              |<Address          |");
const lookup::LookupQuery Statement(
    QStringLiteral("SELECT PRTYNAME, PRTYUSRCODE, PRTYADD1, PRTYBAL, PRTYCODE FROM LKCUST "
                   "ORDER BY PRTYNAME"));

// n customers "Customer 000001".. with a code, an address, a balance and the key.
std::unique_ptr<bench::BenchCompany> makeCustomers(qint64 n) {
    auto c = bench::newDatabase(QStringLiteral("lookup%1").arg(n));
    c->db.exec(QStringLiteral("CREATE TABLE LKCUST (PRTYCODE BIGINT PRIMARY KEY, PRTYUSRCODE "
                              "VARCHAR(20), PRTYNAME VARCHAR(100), PRTYADD1 VARCHAR(100), "
                              "PRTYBAL NUMERIC(19,4))"));
    c->db.exec(bench::sequence(n) +
               QStringLiteral("INSERT INTO LKCUST SELECT n, 'C' || n, 'Customer ' || %1, "
                              "n || ' High Street', n * 1.25 FROM seq")
                   .arg(bench::zeroPadded(QStringLiteral("n"), 6)));
    // A list of parties is ordered by name, as QEL0002's index on the name serves it; its code
    // has an index of its own, as QEL0002's user code has.
    c->db.exec(QStringLiteral("CREATE INDEX LKCUST_PRTYNAME ON LKCUST (PRTYNAME)"));
    c->db.exec(QStringLiteral("CREATE INDEX LKCUST_PRTYUSRCODE ON LKCUST (PRTYUSRCODE)"));
    bench::settle(c->db);
    return c;
}

platform::Db &company(qint64 n) {
    static bench::CompanyCache<bench::BenchCompany> made;
    platform::Db &db = made.get(n, makeCustomers).db;
    core::rt().voConData = db;
    return db;
}

void fill(lookup::FInvSubList &dialog) {
    dialog.Fill_InvList(Statement, Heading, 3255, 5625, 1000, 1000, QStringLiteral("FBench"),
                        QStringLiteral("SelectCust"));
}

void Fill(benchmark::State &state) {
    company(state.range(0));
    lookup::FInvSubList dialog;
    for (auto _ : state)
        fill(dialog);
    state.counters["rows"] = dialog.gridRows() - 1;
}

// The parts of a fill: the statement alone (every value read, nothing kept) through the driver's
// query and through the connection's own row reader, which the list reads by, and the lines read
// into the list's texts without the dialog.
void StatementOnly(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    for (auto _ : state) {
        qint64 n = 0;
        db.forEachRecord(Statement.sql, {}, [&n](const QSqlQuery &q) {
            for (int f = 0; f < 5; ++f)
                n += q.value(f).isNull() ? 0 : 1;
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}

void StatementRows(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    for (auto _ : state) {
        qint64 n = 0;
        db.forEach(Statement.sql, {}, [&n](const platform::Row &row) {
            for (int f = 0; f < 5; ++f)
                n += row.at(f).isNull() ? 0 : 1;
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}

void ReadLines(benchmark::State &state) {
    platform::Db &db = company(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup::readInvListLines(db, Statement));
}

void Open(benchmark::State &state) {
    company(state.range(0));
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        lookup::FInvSubList dialog;
        fill(dialog);
        dialog.show();
        QApplication::processEvents();
        dialog.GridSubList->viewport()->repaint();
        dialog.hide();
    }
}

void ReadAll(benchmark::State &state) {
    const qint64 n = state.range(0);
    company(n);
    lookup::FInvSubList dialog;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state) {
        fill(dialog);
        dialog.model().fetchThrough(-1);
    }
    if (dialog.model().lineCount() != int(n))
        state.SkipWithError("not every line was read");
}

void SmallListFill(benchmark::State &state) {
    company(state.range(0));
    lookup::FSubList dialog;
    const tarvik::bench::PeakMemory peak(state);
    for (auto _ : state)
        dialog.Fill_SubList(Statement, {}, Heading, 3255, 5625, 1000, 1000,
                            QStringLiteral("FBench"), QStringLiteral("SelectCust"));
}

// Types the name of the last customer into the list, one key at a time.
void TypeAhead(benchmark::State &state) {
    const qint64 n = state.range(0);
    company(n);
    lookup::FInvSubList dialog;
    fill(dialog);
    dialog.model().fetchThrough(-1); // a search reads the rest once: ReadAll
    const QString name = QStringLiteral("Customer %1").arg(n, 6, 10, QLatin1Char('0'));
    for (auto _ : state) {
        dialog.TxtGrid1->clear();
        for (const QChar c : name) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(dialog.GridSubList, &press);
        }
    }
    if (dialog.currentRow() != int(n))
        state.SkipWithError("type-ahead did not reach the last customer");
}

// The process's resident memory now, in MB (Linux; 0 elsewhere).
double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void typeKeys(lookup::FInvSubList &dialog, const QString &text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(dialog.GridSubList, &press);
    }
}

void pressKey(lookup::FInvSubList &dialog, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(dialog.GridSubList, &press);
}

// The name of customer `i` of n, and the name that comes last in name order.
QString customerName(qint64 i) {
    return QStringLiteral("Customer %1").arg(i, 6, 10, QLatin1Char('0'));
}
QString lastByName(qint64 n) {
    return customerName(qMin<qint64>(n, 999999));
}

// The list of n customers filled and shown, at its first line; one dialog for the run.
lookup::FInvSubList &openList(qint64 n) {
    company(n);
    // Kept to the end: a window may not outlive the application object that static
    // destruction would otherwise leave it.
    static auto *dialog = new lookup::FInvSubList;
    fill(*dialog);
    dialog->show();
    QApplication::processEvents();
    return *dialog;
}

// A name typed into the open list key by key, from its first screen, timed from the first key to
// the current line shown: the list's middle (its first match is line n/2 + 1), its last line by
// name, and a name nobody has.
enum class Typed { Middle, Last, Nobody };

void typeToLine(benchmark::State &state, Typed typed) {
    const qint64 n = state.range(0);
    lookup::FInvSubList &dialog = openList(n);
    const QString name = typed == Typed::Middle ? customerName(n / 2 + 1)
                         : typed == Typed::Last ? lastByName(n)
                                                : QStringLiteral("Nobody");
    const tarvik::bench::PeakMemory peak(state);
    const double open = residentMB();
    for (auto _ : state) {
        state.PauseTiming();
        dialog.TxtGrid1->clear();
        dialog.setCurrentLine(dialog.model().showStart() + 1);
        state.ResumeTiming();
        typeKeys(dialog, name);
        dialog.GridSubList->viewport()->repaint();
    }
    state.counters["above_open_MB"] = residentMB() - open;
    const QString found = dialog.textMatrix(dialog.currentRow(), 0);
    if (typed == Typed::Nobody ? dialog.currentRow() != 1 : found != name)
        state.SkipWithError("the typed name did not become the current line");
}

void TypeMiddle(benchmark::State &state) {
    typeToLine(state, Typed::Middle);
}
void TypeLast(benchmark::State &state) {
    typeToLine(state, Typed::Last);
}
void TypeNobody(benchmark::State &state) {
    typeToLine(state, Typed::Nobody);
}

// A person types a name, pages down through 40,000 lines, goes to the end and types again: the
// memory the list holds meanwhile stays flat.
void TypeScrollType(benchmark::State &state) {
    const qint64 n = state.range(0);
    lookup::FInvSubList &dialog = openList(n);
    const tarvik::bench::PeakMemory peak(state);
    const double open = residentMB();
    double most = 0;
    for (auto _ : state) {
        dialog.TxtGrid1->clear();
        typeKeys(dialog, customerName(n / 2 + 1));
        // The window's line numbers move as it lets lines go: the customer's number counts.
        const auto shown = [&] {
            return dialog.textMatrix(dialog.currentRow(), 0).mid(9).toLongLong();
        };
        const qint64 from = shown();
        for (qint64 at = from; at < from + 40000;) {
            pressKey(dialog, Qt::Key_PageDown);
            const qint64 now = shown();
            if (now == at)
                break;
            at = now;
        }
        pressKey(dialog, Qt::Key_End, Qt::ControlModifier);
        dialog.TxtGrid1->clear();
        typeKeys(dialog, customerName(n / 4));
        most = qMax(most, residentMB() - open);
    }
    state.counters["above_open_MB"] = most;
    state.counters["lines_held"] = dialog.model().lineCount();
}

// A heading click on the name column: it sorts, and each click reverses the order.
void Sort(benchmark::State &state) {
    company(state.range(0));
    lookup::FInvSubList dialog;
    fill(dialog);
    dialog.model().fetchThrough(-1); // a sort reads the rest once: ReadAll
    for (auto _ : state)
        dialog.headingClicked(0);
}

} // namespace

BENCHMARK(Fill)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(100000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StatementOnly)->Apply(bench::upToAHundredThousand);
BENCHMARK(StatementRows)->Apply(bench::upToAHundredThousand);
BENCHMARK(ReadLines)->Apply(bench::upToAHundredThousand);
BENCHMARK(Open)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(100000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAll)->Apply(bench::upToAHundredThousand);
BENCHMARK(SmallListFill)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(100000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeAhead)->Apply(bench::upToAHundredThousand);
BENCHMARK(Sort)->Apply(bench::upToAHundredThousand);
BENCHMARK(TypeMiddle)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeLast)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeNobody)
    ->Arg(bench::size(10000))
    ->Arg(bench::size(1000000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeScrollType)
    ->Arg(bench::size(1000000))
    ->Iterations(bench::iterations(1))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return tarvik::bench::runBenchmarks<QApplication>(argc, argv);
}
