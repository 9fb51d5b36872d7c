/*
 * Turns a template name and its input into laid-out pages, either all at once or one by one. Both
 * ways load the template through loadTemplate and then push rows into a StreamingLayout through
 * feed, which runs inside readReport's cache and fault wording. ReportStream holds its template,
 * input and layout input for its whole life, so the same run can read the rows more than once. The
 * page count found by one pass is kept in pageCount_ and handed to the next.
 */
#include "reports/engine/ReportRunner.h"

#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "reports/engine/LayoutEngine.h"
#include "reports/engine/ReportReadCache.h"
#include "reports/engine/ReportTemplate.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik::reports::engine {

QString ReportRunner::reportsFolder(const QString &templateFolder) {
    const QString base = QDir(platform::programFolder()).filePath(QStringLiteral("Reports/SQL"));
    const QString sub = templateFolder.trimmed();
    if (sub.isEmpty())
        return base;
    // The name has to stay one level below the base folder: "../Other" or "C:Other" would lead
    // somewhere else when joined to it.
    if (QDir::isAbsolutePath(sub) || sub.contains(QLatin1Char('/')) ||
        sub.contains(QLatin1Char('\\')) || sub.contains(QLatin1Char(':')) ||
        sub == QLatin1String(".") || sub == QLatin1String(".."))
        throw platform::UserError(
            QStringLiteral("The report folder \"%1\" must be a plain folder name.").arg(sub));
    // Comparing the entries by hand finds "Sales" for "sales" even where the file system minds the
    // case. The path returned carries the spelling on disk.
    const QDir dir(base);
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(sub, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    throw platform::UserError(QStringLiteral("The report folder \"%1\" was not found in %2.")
                                  .arg(sub, QDir::toNativeSeparators(base)));
}

namespace {

ReportTemplate loadTemplate(const platform::Db &db, const QString &folder, const QString &fileName,
                            const ReportInput &input) {
    ReportTemplate t = TemplateLoader::load(folder, fileName);
    applyYearId(t, input.yearId);
    // A query handed in with the input needs the database even when the template itself names no
    // data. A template with neither can be printed while no database is open.
    const bool needsData = t.data.kind != DataKind::None || input.sqlQuery.has_value();
    if (needsData && !db.isOpen())
        throw platform::UserError(
            QStringLiteral("The report \"%1\" needs the company database, which is not open.")
                .arg(t.fileName));
    return t;
}

LayoutInput layoutInputOf(const ReportTemplate &t, const ReportInput &input, const QString &folder,
                          const QDate &printDate) {
    LayoutInput layout;
    layout.parameters = input.parameterValues(t);
    layout.formulas = input.formulaValues(t);
    layout.imageFolder = folder;
    layout.printDate = printDate;
    return layout;
}

// Runs `read` (which reads the report's rows and lays them out) with the report's page cache.
// A fault of the database names the report; an amount beyond the range fails the report instead
// of printing a wrapped figure.
template <typename Read>
void readReport(const platform::Db &db, const ReportTemplate &t, Read &&read) {
    try {
        // Declared inside the try block, so the cache ends with the read, whether that returns or
        // throws, and before a handler below runs.
        const ReportReadCache cache(db);
        read();
    } catch (const platform::DbError &e) {
        throw platform::DbError(QStringLiteral("The report \"%1\" could not read its data: %2")
                                    .arg(t.fileName, e.message()),
                                e.statement());
    } catch (const platform::MoneyRangeError &e) {
        throw platform::UserError(
            QStringLiteral("The report \"%1\" cannot be printed: %2").arg(t.fileName, e.message()));
    }
}

// Reads the rows into `layout` one at a time.
void feed(const platform::Db &db, const ReportTemplate &t, const ReportInput &input,
          const LayoutInput &layoutIn, PageSink sink, std::optional<size_t> pageCount,
          const std::function<void(size_t rows)> &onRow,
          const std::function<void(StreamingLayout &)> &done, bool counting = false) {
    // The layout is made at the first row and not before the read, because it takes `shape`, which
    // forEachRow is given by reference to fill.
    readReport(db, t, [&] {
        ReportRows shape;
        std::optional<StreamingLayout> layout;
        ReportData::forEachRow(db, t, input, shape, [&](std::vector<QVariant> &&values) {
            if (!layout)
                layout.emplace(t, shape, layoutIn, sink, pageCount, counting);
            layout->addRow(std::move(values));
            if (onRow)
                onRow(layout->rowsAdded());
        });
        // No row came, so no layout was made yet. `done` still needs one to finish: a report
        // without rows is laid out too.
        if (!layout)
            layout.emplace(t, shape, layoutIn, sink, pageCount, counting);
        done(*layout);
    });
}

} // namespace

RenderedReport ReportRunner::render(const platform::Db &db, const QString &folder,
                                    const QString &fileName, const ReportInput &input,
                                    const QDate &printDate, ReportProgress *progress) {
    const ReportTemplate t = loadTemplate(db, folder, fileName, input);
    RenderedReport out;
    // The sink is empty and no page count is given; the pages come back in what finish() returns.
    feed(
        db, t, input, layoutInputOf(t, input, folder, printDate), {}, std::nullopt,
        [progress](size_t rows) { checkProgress(progress, ProgressUnit::Rows, qint64(rows)); },
        [&out](StreamingLayout &layout) { out = layout.finish(); });
    // A template without a title goes by its file name: "FolderSum.rpt" gives "FolderSum".
    if (out.title.isEmpty())
        out.title = QFileInfo(t.fileName).completeBaseName();
    return out;
}

// The members are initialised in the order the class declares them. template_ has to come before
// input_, since it reads the parameter that input_ then moves from; layout_ comes after both and
// reads the members, not the moved parameter.
ReportStream::ReportStream(const platform::Db &db, const QString &folder, const QString &fileName,
                           ReportInput input, const QDate &printDate)
    : db_(db), template_(loadTemplate(db, folder, fileName, input)), input_(std::move(input)),
      layout_(layoutInputOf(template_, input_, folder, printDate)), title_(template_.title) {
    if (title_.isEmpty())
        title_ = QFileInfo(template_.fileName).completeBaseName();
}

ReportStream::Pages ReportStream::layOut(const PageSink &sink, ProgressUnit unit,
                                         ReportProgress *progress, bool counting) {
    Pages out;
    // 0 tells the progress that the number of pages is not known yet.
    const qint64 total = qint64(pageCount_.value_or(0));
    size_t pagesMade = 0;
    // Wraps the caller's sink to remember the last page number, which the row callback below
    // reports between two pages.
    const PageSink counted = [&](ReportPage &&page, size_t number) {
        pagesMade = number;
        if (sink)
            sink(std::move(page), number);
        if (unit == ProgressUnit::Pages)
            checkProgress(progress, unit, qint64(number), total);
    };
    feed(
        db_, template_, input_, layout_, counted, pageCount_,
        [&](size_t rows) {
            if (unit == ProgressUnit::Rows)
                checkProgress(progress, unit, qint64(rows));
            else if (rows % 256 == 0) // a long page still sees its Cancel
                checkProgress(progress, ProgressUnit::Pages, qint64(pagesMade), total);
        },
        [&](StreamingLayout &layout) {
            // finish() goes first, as it can still complete the last page; the count is read after
            // it.
            out.rows = layout.finish().rowCount;
            out.count = layout.pageCount();
        },
        counting);
    return out;
}

void ReportStream::readRows(ReportRows &shape, const std::function<void()> &laidOut,
                            const ReportData::RowReceiver &onRow, const RowRange &range) const {
    readReport(db_, template_, [&] {
        ReportData::forEachRow(db_, template_, input_, shape, onRow, range);
        laidOut();
    });
}

bool ReportStream::readsWholeParts() const {
    return db_.backend() != platform::Backend::Sqlite;
}

size_t ReportStream::countPages(ReportProgress *progress) {
    // Forgotten before the new pass, so a pass that is cancelled or fails leaves no old count
    // behind.
    pageCount_.reset();
    // Pages dropped as they are made: only their number is wanted.
    const PageSink drop = [](ReportPage &&, size_t) {};
    if (!LayoutEngine::pagesFollowRowCount(template_)) {
        pageCount_ = layOut(drop, ProgressUnit::Rows, progress, true).count;
        return *pageCount_;
    }
    // Every row takes the same room: the rows are counted by the database, not read, and laid
    // out blank.
    qint64 rows = 0;
    readReport(db_, template_, [&] { rows = ReportData::countRows(db_, template_, input_); });
    const ReportRows shape;
    // Built here and not through feed, as no row is read: 500 counted rows become 500 empty addRow
    // calls, which break into pages as real rows would.
    StreamingLayout layout(template_, shape, layout_, drop, std::nullopt, true);
    for (qint64 row = 1; row <= rows; ++row) {
        layout.addRow({});
        checkProgress(progress, ProgressUnit::Rows, row);
    }
    layout.finish();
    pageCount_ = layout.pageCount();
    return *pageCount_;
}

ReportStream::Pages
ReportStream::pages(const std::function<void(const ReportPage &page, size_t number)> &onPage,
                    ReportProgress *progress) {
    // A count left by an earlier pass is used again instead of being worked out anew.
    if (!pageCount_ && needsPageCount())
        countPages(progress);
    Pages out = layOut([&onPage](ReportPage &&page, size_t number) { onPage(page, number); },
                       ProgressUnit::Pages, progress);
    // Compared before pageCount_ is overwritten. If the pages printed "of 12" and 13 were made,
    // countHeld is false, and the next run starts from 13.
    out.countHeld = !pageCount_ || !needsPageCount() || *pageCount_ == out.count;
    pageCount_ = out.count;
    return out;
}

} // namespace tarvik::reports::engine
