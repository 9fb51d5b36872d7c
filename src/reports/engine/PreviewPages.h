#pragma once

#include "reports/engine/LayoutEngine.h"
#include "reports/engine/ReportRunner.h"

#include <QVariant>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::reports::engine {

// The pages of a report laid out as the preview asks for them, never all at once:
//
//     PreviewPages pages(ReportStream(db, folder, "FolderSum.rpt", input));
//     pages.layOutTo(0, &progress);     // the first pages; the rows after them are not read
//     const ReportPage *first = pages.page(0);
//     pages.layOutToEnd(&progress);     // on to the last page, keeping only the last few
//
// Each run runs the report's statement again for the rows after those already laid out (the
// database passes over the others) and goes on with the layout where the last run stopped: no
// statement stays open between two runs, so the connection stays free for the rest of the
// program. Only a window of pages around the one asked
// for is kept. Every so many pages the layout's state is kept as well (its totals and the page in
// the making, a few kilobytes), so a page that has left the window is laid out again from the
// nearest such point. A run that finds another row where it goes on (the rows changed between
// two runs) lays the report out afresh.
//
// Until the last page has been laid out, page count fields ("Page N of M") show "?"; kept pages
// show the count once it is known. A print or an export lays the whole report out again from
// stream(), with the count.
class PreviewPages {
public:
    explicit PreviewPages(ReportStream run);
    ~PreviewPages();
    PreviewPages(const PreviewPages &) = delete;
    PreviewPages &operator=(const PreviewPages &) = delete;

    // Lays out until page `index` (from 0) is kept, with a few pages after it, or the report
    // ends; false when the report has fewer pages. `progress` is told the rows passed over and
    // the pages made, and may stop the run (ReportCancelled: what was laid out stays). Throws
    // UserError or DbError as a run does, and the same fault again on every later call.
    bool layOutTo(size_t index, ReportProgress *progress = nullptr);
    // Lays out the rest of the report, keeping its last pages; gives the number of pages.
    size_t layOutToEnd(ReportProgress *progress = nullptr);

    // The page when it is kept (a layOutTo has just reached it), else none.
    const ReportPage *page(size_t index) const;
    // The pages laid out so far; the report's page count once finished().
    size_t pagesKnown() const { return frontier_.pages; }
    bool finished() const { return finished_; }

    const ReportStream &stream() const { return run_; }
    QString title() const { return run_.title(); }
    double pageWidth() const { return run_.pageWidth(); }
    double pageHeight() const { return run_.pageHeight(); }

    // What the runs cost so far: the times the rows were read, the rows asked for (a server
    // works out all of them), the pages laid out (again ones counted again), and the pages kept
    // now.
    size_t reads() const { return reads_; }
    size_t rowsAsked() const { return rowsAsked_; }
    size_t pagesLaidOut() const { return pagesLaidOut_; }
    size_t pagesKept() const { return kept_.size(); }

    // Pages kept at most, and how often the layout's state is kept.
    static constexpr size_t Window = 48;
    static constexpr size_t MarkEvery = 64;

private:
    // Where a layout stands between two rows: the rows it took, the pages it handed over, and
    // the row it goes on with when read already (to see that the next run finds the same one).
    struct Point {
        std::unique_ptr<StreamingLayout> layout; // none: before the first row
        size_t rows = 0;
        size_t pages = 0;
        std::optional<std::vector<QVariant>> next;
        Point copy() const;
    };
    struct Kept {
        ReportPage page;
        std::vector<PageCountField> countFields;
    };

    // Runs the layout on from `at` until page `until` (from 0) is handed over, or to the end;
    // lays the report out afresh when the rows changed since the last run.
    void run(Point &at, size_t until, ReportProgress *progress);
    void readOn(Point &at, size_t until, ReportProgress *progress);
    void take(ReportPage &&page, size_t number);
    void keepOnly(size_t from, size_t to);
    void restart();

    ReportStream run_;
    ReportRows shape_; // the layouts refer to it
    Point frontier_;
    std::vector<Point> marks_;
    std::map<size_t, Kept> kept_;
    size_t keepFrom_ = 0, keepTo_ = 0;
    StreamingLayout *active_ = nullptr;
    bool finished_ = false;
    std::exception_ptr failure_;
    size_t reads_ = 0;
    size_t rowsAsked_ = 0;
    size_t pagesLaidOut_ = 0;
};

} // namespace tarvik::reports::engine
