#include "reports/engine/PreviewPages.h"

#include <limits>

namespace tarvik::reports::engine {

namespace {

// The run has laid out what it came for.
struct Stop {};
// The row where a run goes on is not the one the last run stopped at.
struct RowsChanged {};

// Pages laid out after the one asked for (a run of a statement that sorts costs the sort
// however few pages it lays out), and kept before it.
constexpr size_t Ahead = 32;
constexpr size_t Behind = 8;
static_assert(Behind + 1 + Ahead <= PreviewPages::Window);
constexpr size_t NoPage = std::numeric_limits<size_t>::max();
// Rows asked of the database by a run that starts further on, or that goes on to the end: as
// many as were laid out before, at least ReadRows.
constexpr size_t ReadRows = 4096;
// A run from the first row on a server (which works out every row of a part before it hands
// over the first) asks for so many rows a page wanted; when they fall short, the next part is
// sized from the rows the pages took so far, with a margin, so that a first screen takes one
// or two statements (each of which sorts again when the statement sorts).
constexpr size_t GuessRowsPerPage = 16;

// The rows to ask for next: `rows` and `pages` are where the layout stands, `part` counts the
// parts this run read before.
size_t partRows(bool fromTop, size_t part, size_t rows, size_t pages, size_t until) {
    const size_t grown = std::max(ReadRows, rows);
    if (!fromTop || until >= ReadRows / GuessRowsPerPage)
        return grown;
    if (part == 0)
        return std::min(grown, (until + 1) * GuessRowsPerPage);
    if (part > 1 || pages == 0 || pages > until)
        return grown;
    const size_t perPage = (rows + pages - 1) / pages;
    const size_t wanted = perPage * (until + 1 - pages);
    return std::min(grown, wanted + wanted / 4 + perPage + 1);
}

} // namespace

PreviewPages::Point PreviewPages::Point::copy() const {
    Point p;
    p.layout = layout ? layout->clone() : nullptr;
    p.rows = rows;
    p.pages = pages;
    p.next = next;
    return p;
}

PreviewPages::PreviewPages(ReportStream run) : run_(std::move(run)) {}

PreviewPages::~PreviewPages() = default;

const ReportPage *PreviewPages::page(size_t index) const {
    const auto it = kept_.find(index);
    return it == kept_.end() ? nullptr : &it->second.page;
}

void PreviewPages::take(ReportPage &&page, size_t number) {
    ++pagesLaidOut_;
    // Taken from every page, so that the layout keeps none of the pages it dropped.
    std::vector<PageCountField> fields = active_->takeCountFields();
    const size_t index = number - 1;
    if (index < keepFrom_ || index > keepTo_)
        return;
    Kept &kept = kept_[index];
    kept.page = std::move(page);
    kept.countFields = std::move(fields);
    if (finished_)
        fillPageCount(kept.page, kept.countFields, frontier_.pages);
    // Over the window: first the pages outside the range asked for, then the earliest.
    while (kept_.size() > Window) {
        auto drop = kept_.begin();
        while (drop != kept_.end() && drop->first >= keepFrom_ && drop->first <= keepTo_)
            ++drop;
        kept_.erase(drop == kept_.end() ? kept_.begin() : drop);
    }
}

void PreviewPages::keepOnly(size_t from, size_t to) {
    for (auto it = kept_.begin(); it != kept_.end();)
        it = it->first < from || it->first > to ? kept_.erase(it) : std::next(it);
}

void PreviewPages::restart() {
    kept_.clear();
    marks_.clear();
    frontier_ = Point();
    finished_ = false;
    active_ = nullptr;
}

void PreviewPages::readOn(Point &at, size_t until, ReportProgress *progress) {
    const auto start = [&] {
        at.layout = std::make_unique<StreamingLayout>(
            run_.reportTemplate(), shape_, run_.layoutInput(),
            [this](ReportPage &&page, size_t number) { take(std::move(page), number); },
            std::nullopt);
        at.layout->keepCountFields();
        active_ = at.layout.get();
    };
    const qint64 total = finished_ ? qint64(frontier_.pages) : 0;
    bool stopping = false;
    bool feeding = false; // a fault now leaves the layout half through a row
    // The rows after those laid out, in parts that grow with the report, so that the database
    // stops soon after the pages wanted instead of handing over every row.
    const bool fromTop = at.rows == 0 && run_.readsWholeParts();
    size_t part = 0;
    for (bool more = true; more && !stopping; ++part) {
        ++reads_;
        active_ = at.layout.get();
        const size_t limit = partRows(fromTop, part, at.rows, at.pages, until);
        rowsAsked_ += limit;
        const RowRange range{qint64(at.rows), qint64(limit)};
        qint64 read = 0;
        more = false;
        try {
            run_.readRows(
                shape_,
                [&] {
                    if (read == *range.limit) { // the end of the part, not of the rows
                        more = true;
                        return;
                    }
                    if (read == 0 && at.next)
                        throw RowsChanged();
                    if (!at.layout)
                        start();
                    feeding = true;
                    at.layout->finish();
                    feeding = false;
                    at.pages = at.layout->pageCount();
                    at.next.reset();
                    finished_ = true;
                    for (auto &[index, kept] : kept_)
                        fillPageCount(kept.page, kept.countFields, at.pages);
                },
                [&](std::vector<QVariant> &&values) {
                    if (read++ == 0 && at.next && *at.next != values)
                        throw RowsChanged();
                    if (stopping || (progress && !progress->advance(ProgressUnit::Pages,
                                                                    qint64(at.pages), total))) {
                        at.next = std::move(values);
                        if (stopping)
                            throw Stop();
                        throw ReportCancelled();
                    }
                    if (!at.layout)
                        start();
                    if (at.pages >= (marks_.empty() ? 0 : marks_.back().pages) + MarkEvery) {
                        Point mark;
                        mark.layout = at.layout->clone();
                        mark.rows = at.rows;
                        mark.pages = at.pages;
                        mark.next = values;
                        marks_.push_back(std::move(mark));
                    }
                    feeding = true;
                    at.layout->addRow(std::move(values));
                    feeding = false;
                    ++at.rows;
                    at.pages = at.layout->pagesHanded();
                    at.next.reset();
                    stopping = at.pages > until;
                },
                range);
        } catch (const Stop &) {
        } catch (const RowsChanged &) {
            throw;
        } catch (const ReportCancelled &) {
            throw;
        } catch (...) {
            if (feeding)
                failure_ = std::current_exception();
            throw;
        }
    }
}

void PreviewPages::run(Point &at, size_t until, ReportProgress *progress) {
    if (failure_)
        std::rethrow_exception(failure_);
    try {
        readOn(at, until, progress);
    } catch (const RowsChanged &) {
        // Laid out afresh from the first row: what was kept belongs to other rows.
        restart();
        at = Point();
        readOn(at, until, progress);
    }
}

bool PreviewPages::layOutTo(size_t index, ReportProgress *progress) {
    if (failure_)
        std::rethrow_exception(failure_);
    if (kept_.count(index))
        return true;
    if (finished_ && index >= frontier_.pages)
        return false;
    keepFrom_ = index > Behind ? index - Behind : 0;
    keepTo_ = index + Ahead;
    if (index >= frontier_.pages) {
        run(frontier_, keepTo_, progress);
    } else {
        // A page laid out before and dropped since: from the last point kept before it.
        Point at;
        for (auto it = marks_.rbegin(); it != marks_.rend() && !at.layout; ++it)
            if (it->pages <= index)
                at = it->copy();
        run(at, keepTo_, progress);
        if (at.pages > frontier_.pages) // read on past where the furthest run stopped
            frontier_ = std::move(at);
    }
    keepOnly(keepFrom_, keepTo_);
    return kept_.count(index) > 0;
}

size_t PreviewPages::layOutToEnd(ReportProgress *progress) {
    if (failure_)
        std::rethrow_exception(failure_);
    if (!finished_) {
        // Only the last pages stay: take() drops the first of those kept beyond the window.
        keepFrom_ = frontier_.pages;
        keepTo_ = NoPage;
        run(frontier_, NoPage, progress);
    }
    return frontier_.pages;
}

} // namespace tarvik::reports::engine
