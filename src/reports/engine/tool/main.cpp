// tarvik-report: renders a report template to PDF (or a text dump) against a company database,
// for the tests and for checking templates by hand.
#include "platform/DataSources.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/FreedMemory.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/ReportRunner.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <tuple>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

// The tool only reads: a missing file is an error, never a new empty database.
platform::Db openExistingSqlite(const QString &path) {
    // SQLite by default creates a database file that isn't there, so the check has to come before
    // the open. A path that names a folder is refused too.
    if (!QFileInfo(path).isFile())
        throw platform::UserError(QStringLiteral("The database file \"%1\" does not exist.")
                                      .arg(QDir::toNativeSeparators(path)));
    return platform::Db::openSqlite(path, QStringLiteral("report"));
}

} // namespace

// The exit code tells a calling script what happened: 0 when the output was made, 1 when a
// UserError stopped the run, with its message on stderr, and 2 when the template or the kind of
// output was not given.
int main(int argc, char **argv) {
    // A long PDF frees and takes large buffers page after page: kept, as the program keeps them.
    tarvik::platform::keepFreedMemory();
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value the caller has already put in QT_QPA_PLATFORM wins, and a variable
    // that is set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvik-report"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renders a Tarvik report template to PDF against a company database."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("template"),
                                 QStringLiteral("The template file (.rpt)."));
    const QCommandLineOption param(QStringLiteral("param"),
                                   QStringLiteral("A parameter field \"name; value ;true\" "
                                                  "(repeat for the next index)."),
                                   QStringLiteral("text"));
    const QCommandLineOption formula(QStringLiteral("formula"),
                                     QStringLiteral("The record-selection formula."),
                                     QStringLiteral("formula"));
    const QCommandLineOption formulaField(QStringLiteral("formula-field"),
                                          QStringLiteral("A formula field, Name=value."),
                                          QStringLiteral("field"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The PDF file to write."),
                                 QStringLiteral("file"));
    const QCommandLineOption dump(QStringLiteral("dump"),
                                  QStringLiteral("Print the text dump of the pages."));
    const QCommandLineOption sqlite(QStringLiteral("sqlite"),
                                    QStringLiteral("The company database file (SQLite)."),
                                    QStringLiteral("file"));
    const QCommandLineOption pg(QStringLiteral("pg"),
                                QStringLiteral("A PostgreSQL connection string (host=... port=... "
                                               "dbname=... user=...); the password comes from "
                                               "PGPASSWORD or ~/.pgpass."),
                                QStringLiteral("conninfo"));
    const QCommandLineOption schema(QStringLiteral("schema"),
                                    QStringLiteral("The company's schema (PostgreSQL)."),
                                    QStringLiteral("name"));
    const QCommandLineOption dsn(QStringLiteral("dsn"),
                                 QStringLiteral("A registered data source (default Morvane) when "
                                                "neither --sqlite nor --pg is given."),
                                 QStringLiteral("name"), QStringLiteral("Morvane"));
    const QCommandLineOption year(QStringLiteral("year"),
                                  QStringLiteral("The financial year id for per-year tables."),
                                  QStringLiteral("yyyy"));
    parser.addOptions({param, formula, formulaField, out, dump, sqlite, pg, schema, dsn, year});
    // process() ends the program by itself for --help and for options it doesn't know, so the code
    // below sees only a command line that parsed.
    parser.process(app);

    QTextStream err(stderr);
    // Exactly one template is needed and at least one of --out and --dump. Both may be given, and
    // then they share one run of the report.
    if (parser.positionalArguments().size() != 1 || (!parser.isSet(out) && !parser.isSet(dump))) {
        err << parser.helpText();
        return 2;
    }
    try {
        platform::Db db;
        // The first match decides: --sqlite wins over --pg, and --pg wins over --dsn. The last
        // branch needs no test of its own because --dsn has a default value.
        if (parser.isSet(sqlite)) {
            db = openExistingSqlite(parser.value(sqlite));
        } else if (parser.isSet(pg)) {
            // The schema is the only entry of the path; without --schema the path is passed empty.
            QStringList path;
            if (parser.isSet(schema))
                path << parser.value(schema);
            db = platform::Db::openPostgres(
                platform::PgParams::fromConnectionString(parser.value(pg)),
                QStringLiteral("report"), path);
        } else {
            const std::optional<platform::DataSource> source =
                platform::DataSources::find(parser.value(dsn));
            // A registered source that isn't PostgreSQL is opened as a file, through the same
            // existence check as --sqlite. A PostgreSQL source, or a name that find() doesn't
            // know, goes to DataSources::open().
            if (source && !platform::DataSources::isPostgres(source->driver))
                db = openExistingSqlite(source->database);
            else
                db = platform::DataSources::open(parser.value(dsn), QString(), QString(),
                                                 QStringLiteral("report"));
        }
        ReportInput input;
        // Indexes count from 0 in the order of the command line: the first --param becomes field
        // 0, the second field 1.
        int index = 0;
        for (const QString &p : parser.values(param))
            input.parameterFields[index++] = p;
        input.selectionFormula = parser.value(formula);
        for (const QString &f : parser.values(formulaField)) {
            // Only the first "=" splits, so the value may hold more of them: "Title=A=B" gives the
            // key "title" and the value "A=B". The name is trimmed and lowercased, while the value
            // keeps its case and blanks. Text without "=", or starting with it, is passed over.
            const qsizetype eq = f.indexOf(QLatin1Char('='));
            if (eq > 0)
                input.formulas[f.left(eq).trimmed().toLower()] = f.mid(eq + 1);
        }
        input.yearId = parser.value(year);
        // A relative template path is resolved against the working directory, then split into the
        // folder and the file name that the stream takes separately.
        const QFileInfo file(parser.positionalArguments().first());
        // Laid out and written a page at a time, as the windows print: memory stays that of a
        // page whatever the length of the report.
        ReportStream run(db, file.absolutePath(), file.fileName(), input);
        size_t pages = 0;
        size_t rows = 0;
        if (parser.isSet(out))
            std::tie(pages, rows) = ReportRenderer::writePdf(run, parser.value(out));
        if (parser.isSet(dump)) {
            // Each page's heading names the count: the pages are counted first when no run
            // has counted them yet.
            const size_t count = run.knownPageCount() ? *run.knownPageCount() : run.countPages();
            QTextStream stdOut(stdout);
            const ReportStream::Pages made = run.pages([&](const ReportPage &page, size_t number) {
                stdOut << pageDump(page, number, count);
            });
            // Pages dumped so far have already gone to the output stream by now, so the message
            // and exit code 1 are what tell the caller that their headings may name a wrong total.
            if (!made.countHeld)
                throw platform::UserError(QStringLiteral(
                    "The report's rows changed while it was written. Please try again."));
            pages = made.count;
            rows = made.rows;
        }
        // The summary goes to stderr so that stdout carries nothing but the dump. With both
        // outputs asked for, the figures are those of the dump, which overwrote the PDF's.
        err << pages << " page(s), " << rows << " row(s)\n";
        return 0;
    } catch (const platform::UserError &e) {
        err << e.message() << "\n";
        return 1;
    }
}
