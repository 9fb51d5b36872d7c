#pragma once

#include "reports/engine/ReportData.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportTemplate.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::reports::engine {

QFont toQFont(const FontSpec &font);

// Height in millimetres that a text takes when wrapped into a width; font metrics at a fixed
// resolution so the layout does not depend on the screen.
double wrappedTextHeight(const QString &text, const FontSpec &font, double widthMm);

// A value as a report shows it: numbers with "0.00", "#,##0.00", "0" (rounded half away from
// zero, no floating point), dates with a date pattern such as "dd/MMM/yyyy"; without a format
// dates show as "dd/MMM/yyyy" and everything else as its text.
QString formatValue(const QVariant &value, const QString &format);

struct LayoutInput {
    std::map<QString, QString> parameters; // lower-cased names
    std::map<QString, QString> formulas;   // lower-cased names
    QString imageFolder;                   // where image elements are found
    QDate printDate;
};

// The banded layout: report header, page header, group headers, detail, group footers,
// report footer and page footer, paginated; running totals by group, page and report.
class LayoutEngine {
public:
    static RenderedReport layout(const ReportTemplate &t, const ReportRows &rows,
                                 const LayoutInput &input);
    // True when the template prints the number of pages ("Page N of M", a page total), which a
    // layout that hands its pages over one by one must be told before it starts.
    static bool needsPageCount(const ReportTemplate &t);
    // True when the number of pages follows from the number of rows alone: no group, no band
    // left out for a blank value and no field that grows with its text, so every row takes the
    // same room whatever it holds.
    static bool pagesFollowRowCount(const ReportTemplate &t);
};

// A field of a page that prints the page count ("Page N of M", a page total), laid out before
// the count was known: item `item` of page `page` (from 0).
struct PageCountField {
    size_t page;
    size_t item;
    FieldSource source;
    QString format;
};
// Writes the count into the fields of one page.
void fillPageCount(ReportPage &page, const std::vector<PageCountField> &fields, size_t count);

// Takes a page as soon as it is complete, with its number (from 1).
using PageSink = std::function<void(ReportPage &&page, size_t number)>;

class Layout;

// The same layout told its rows one at a time, in report order, keeping only the row before:
//
//     StreamingLayout layout(t, shape, input, [&](ReportPage &&p, size_t n) { write(p); }, count);
//     db.forEach(..., [&](...) { layout.addRow(std::move(values)); });
//     const RenderedReport done = layout.finish(); // no pages: they went to the sink
//
// With a sink, each page goes to it as soon as the next one starts and none is kept; page count
// fields then show `pageCount` (a "?" when none is given). Without a sink the pages are kept and
// the count filled in at the end, as LayoutEngine::layout does. A layout that only counts
// (`counting`) places the bands where they fall and hands over pages without their items.
class StreamingLayout {
public:
    StreamingLayout(const ReportTemplate &t, const ReportRows &shape, const LayoutInput &input,
                    PageSink sink, std::optional<size_t> pageCount, bool counting = false);
    ~StreamingLayout();
    StreamingLayout &operator=(const StreamingLayout &) = delete;

    void addRow(std::vector<QVariant> &&values);
    // Places the closing bands and hands over the last page. The report's pages are empty when
    // a sink took them; its title, page size and row count are set either way.
    RenderedReport finish();
    size_t pageCount() const { return pageCount_; }
    size_t rowsAdded() const;
    // The pages handed to the sink so far.
    size_t pagesHanded() const;

    // A layout with a sink, stopped between two rows, copied with its totals, its page in the
    // making and its sink: the copy goes on from the same row (the preview's way back to a page
    // it no longer keeps).
    std::unique_ptr<StreamingLayout> clone() const;
    // With a sink and no count given: notes each page count field as it is placed, to be taken
    // (those of the pages handed over so far) and filled in once the count is known.
    void keepCountFields();
    std::vector<PageCountField> takeCountFields();

private:
    StreamingLayout(const StreamingLayout &other);

    const ReportTemplate &t_;
    bool keep_;
    size_t pageCount_ = 0;
    RenderedReport out_;
    std::unique_ptr<Layout> layout_;
};

} // namespace tarvik::reports::engine
