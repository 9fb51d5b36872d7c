#pragma once

#include "platform/Db.h"
#include "reports/engine/LayoutEngine.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportProgress.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace tarvik::reports::engine {

// Loads a template, reads its rows and lays it out: everything of a run but the showing.
class ReportRunner {
public:
    // programFolder()/Reports/SQL, or a plain sub-folder of it found without regard to case.
    static QString reportsFolder(const QString &templateFolder = {});
    // Every page at once, for the preview. The rows are laid out as they are read and not kept;
    // `progress` is told the rows read and may stop the run (ReportCancelled).
    // Throws UserError (template, formula, field faults) or DbError (the database's own text).
    static RenderedReport render(const platform::Db &db, const QString &folder,
                                 const QString &fileName, const ReportInput &input,
                                 const QDate &printDate = QDate::currentDate(),
                                 ReportProgress *progress = nullptr);
};

// A run that hands its pages over one at a time, keeping neither its rows nor its pages, so a
// print of any length takes the memory of a page or two:
//
//     ReportStream run(db, folder, "FolderSum.rpt", input);
//     ReportRenderer::writePdf(run, path, &progress);   // or run.pages(onPage, &progress)
//
// A template that prints the page count ("Page N of M") is laid out twice: a first pass counts
// the pages and keeps none, the second hands them over with the count filled in. The two passes
// read the rows twice (where every row takes the same room, the first only counts them);
// `pages` says whether the second pass came to the count of the first.
class ReportStream {
public:
    ReportStream(const platform::Db &db, const QString &folder, const QString &fileName,
                 ReportInput input, const QDate &printDate = QDate::currentDate());

    QString title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    double pageWidth() const { return template_.page.width; }
    double pageHeight() const { return template_.page.height; }
    bool needsPageCount() const { return LayoutEngine::needsPageCount(template_); }

    // Lays the report out keeping no page, and keeps the count for the next run of pages.
    // `progress` is told the rows read.
    size_t countPages(ReportProgress *progress = nullptr);
    std::optional<size_t> knownPageCount() const { return pageCount_; }

    struct Pages {
        size_t count = 0;
        size_t rows = 0;
        // False when the template prints the page count and this pass made another number of
        // pages than the count it printed (the rows changed between the passes).
        bool countHeld = true;
    };
    // Lays the report out and hands each page to `onPage` (number from 1) as soon as it is
    // complete; counts the pages first when the template prints their count and none is known.
    // `progress` is told the pages made (with the count when known) and may stop the run.
    Pages pages(const std::function<void(const ReportPage &page, size_t number)> &onPage,
                ReportProgress *progress = nullptr);

    // The pieces a layout of the run's own is made of (the preview lays out its pages itself).
    const ReportTemplate &reportTemplate() const { return template_; }
    const LayoutInput &layoutInput() const { return layout_; }
    // Reads the rows once (or a range of them), in report order, handing each to `onRow` (which
    // may throw to stop), then calls `laidOut` under the same read's settings and fault texts.
    void readRows(ReportRows &shape, const std::function<void()> &laidOut,
                  const ReportData::RowReceiver &onRow, const RowRange &range = {}) const;
    // Whether the database works out every row of a range before it hands over the first (a
    // server does; SQLite steps to the next row only when asked).
    bool readsWholeParts() const;

private:
    Pages layOut(const PageSink &sink, ProgressUnit unit, ReportProgress *progress,
                 bool counting = false);

    platform::Db db_;
    ReportTemplate template_;
    ReportInput input_;
    LayoutInput layout_;
    QString title_;
    std::optional<size_t> pageCount_;
};

} // namespace tarvik::reports::engine
