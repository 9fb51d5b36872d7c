/*
 * Turns a finished report grid and its totals grid into the bytes of a printable listing. The
 * chosen report selects a writer, which first checks that there is something to print and then
 * pairs the input with a fixed column layout. One pass over the rows builds the text, and a
 * running line count decides where a page ends and the table head is repeated. The resulting bytes
 * go unchanged to either a file or the printer.
 */
#include "reports/trading/RepresentativeListing.h"

#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/PlainTextPrint.h"

#include <QList>

namespace tarvik::reports::trading {

namespace {

constexpr int PageLength = 60;
// Margin excluded. Each layout's widths plus its column bars must add up to this, or the rules and
// the table edges no longer meet.
constexpr int RuleWidth = 151;
constexpr int BlankRowLimit = 9;
const QString Margin(4, QLatin1Char(' '));

const QString Esc = QStringLiteral("\x1b");
const QString DoubleWidth = QStringLiteral("\x0e");
const QString Condensed = QStringLiteral("\x0f");
const QString CondensedOff = QStringLiteral("\x12");
// Esc is joined on separately because E and F are hex digits: "\x1bE" would be read as one longer
// escape.
const QString BoldOn = Esc + QStringLiteral("E");
const QString BoldOff = Esc + QStringLiteral("F");
const QString ReverseFeed = Esc + QStringLiteral("j1");
const QString FormFeed = QStringLiteral("\x0c");

// Right-aligned in width; a longer text stays whole rather than losing its end.
QString rightAlignedWhole(const QString &text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

// widths and headings run in parallel, one entry a column, and the totals grid needs a cell for
// each column after the first.
struct Layout {
    QList<int> widths;    // name column first
    QStringList headings; // left-aligned over each column
    int headLines = 0;    // the line count once the first table head is printed
    QString totalCaption; // "Total", aligned in the name column as the layout says
    bool captionRight = false;
    int underlineIndent = 0; // blanks before the first "=" run
};

// 129 + 19 and three bars make 151. The underline starts under the balance: 5 blanks, the 129 of
// the name and 1 separator make 135.
const Layout &repWiseLayout() {
    static const Layout l{{129, 19}, {"Party Description", "Balance"}, 9, "Total", true, 135};
    return l;
}

// 64 + 5 * 16 and seven bars make 151; the underline indent is 5 + 64 + 1 = 70.
const Layout &areaLayout() {
    static const Layout l{
        {64, 16, 16, 16, 16, 16},
        {"Party Description", "Opening Balance", "Sales", "Sales Return", "Receipts", "Balance"},
        6,
        "Total",
        false,
        70};
    return l;
}

// Good for one write: the page number is not set back, so a second listing needs a new object.
class Listing {
public:
    explicit Listing(const Layout &layout) : layout_(layout) {}

    // Both grid pointers must be set, as they are dereferenced unchecked.
    QByteArray write(const RepresentativeListingInput &in) {
        text_ = ReverseFeed + ReverseFeed;
        for (int i = 0; i < 4; ++i)
            line({});
        line(DoubleWidth + BoldOn + core::CenterText(trimLeading(in.company), 50) + BoldOff +
             CondensedOff);
        const QString title = in.heading + QStringLiteral(" From ") +
                              platform::dates::toDisplay(in.from) + QStringLiteral(" To ") +
                              platform::dates::toDisplay(in.to);
        line(QStringLiteral("   ") + BoldOn + core::CenterText(trimLeading(title), 95) + BoldOff);
        // Condensed pitch starts only after the centred page head and lasts for the whole table.
        line(Condensed);
        tableHead();
        lines_ = layout_.headLines;

        const engine::ReportGrid &g = *in.grid;
        // Blank rows are counted over the whole listing, not in succession. Counting from 1, the
        // ninth one ends it, which spares a walk through the grid's unused tail.
        int blankRows = 1;
        for (int row = 1; row < g.rows(); ++row) {
            // The first column alone decides: a row without text there is not printed, whatever
            // its other cells hold.
            if (g.text(row, 0).trimmed().isEmpty()) {
                if (++blankRows > BlankRowLimit)
                    break;
                continue;
            }
            breakPageIfFull();
            QString data = Margin + QLatin1Char('|');
            for (int c = 0; c < layout_.widths.size(); ++c) {
                // Trimming also drops the 14 blanks that the report builder puts before customer
                // names.
                const QString cell = g.text(row, c).trimmed();
                data += (c == 0 ? core::LeftAlignText(cell, layout_.widths[c])
                                : rightAlignedWhole(cell, layout_.widths[c])) +
                        QLatin1Char('|');
            }
            line(data);
            ++lines_;
        }

        // Reserves room so that the totals stay together: a count of 57 becomes 59, and 59 + 2
        // exceeds 60, so they move to a new page.
        lines_ += 2;
        breakPageIfFull();
        rule();
        // Five blanks stand for the margin and the first bar, and one blank for each later bar, so
        // the totals fall under their columns.
        QString totals =
            QString(5, QLatin1Char(' ')) +
            (layout_.captionRight ? core::RightAlignText(layout_.totalCaption, layout_.widths[0])
                                  : core::LeftAlignText(layout_.totalCaption, layout_.widths[0]));
        QString underline = QString(layout_.underlineIndent, QLatin1Char(' '));
        for (int c = 1; c < layout_.widths.size(); ++c) {
            totals += QLatin1Char(' ') +
                      rightAlignedWhole(in.totals->text(0, c).trimmed(), layout_.widths[c]);
            underline += (c == 1 ? QString() : QStringLiteral(" ")) +
                         QString(layout_.widths[c], QLatin1Char('='));
        }
        line(totals);
        line(underline);
        line(CondensedOff);
        // One byte a character, as the column widths assume; characters outside Latin-1 do not
        // survive.
        return text_.toLatin1();
    }

private:
    static QString trimLeading(const QString &text) {
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        return text.mid(i);
    }

    void line(const QString &text) { text_ += text + QStringLiteral("\r\n"); }
    void rule() { line(Margin + QString(RuleWidth, QLatin1Char('-'))); }

    void tableHead() {
        rule();
        QString head = Margin + QLatin1Char('|');
        for (int c = 0; c < layout_.widths.size(); ++c)
            head += core::LeftAlignText(layout_.headings[c], layout_.widths[c]) + QLatin1Char('|');
        line(head);
        rule();
    }

    // A new page, with the table head again, once the page cannot take two more lines.
    void breakPageIfFull() {
        // Starting from 9, a first page takes 50 rows (the count reaches 59) and the 51st opens a
        // new page; starting from 6 it takes 53.
        if (lines_ + 2 <= PageLength)
            return;
        rule();
        line(core::RightAlignText(QStringLiteral("Contd.."), RuleWidth));
        line(FormFeed);
        ++page_;
        line(
            core::RightAlignText(QStringLiteral("Page No : ") + QString::number(page_), RuleWidth));
        line({});
        tableHead();
        // Later pages count from 5 under either layout and so take 54 rows.
        lines_ = 5;
    }

    // Held by reference, so the layout must outlive the listing; the two layouts here are function
    // statics.
    const Layout &layout_;
    QString text_;
    int lines_ = 0;
    int page_ = 1;
};

// Tests the titles because "Area Wise Summary" leaves row 1 blank and starts at row 2; an area
// report without customers is therefore still printed.
bool hasAreaTitles(const RepresentativeListingInput &in) {
    return !in.grid->text(0, 1).trimmed().isEmpty();
}

} // namespace

std::optional<QByteArray> PrintRepWise(const RepresentativeListingInput &in) {
    // Row 1 holds the "Rep --->" line, written only when the representative exists and has
    // customers in the period.
    if (in.grid->text(1, 0).trimmed().isEmpty())
        return std::nullopt;
    return Listing(repWiseLayout()).write(in);
}

std::optional<QByteArray> PrintRepAreaWise(const RepresentativeListingInput &in) {
    if (!hasAreaTitles(in))
        return std::nullopt;
    return Listing(areaLayout()).write(in);
}

std::optional<QByteArray> PrintRepPerformance(const RepresentativeListingInput &in) {
    // The same listing as "Area Wise"; only its file differs.
    return PrintRepAreaWise(in);
}

std::optional<QByteArray> representativeListing(RepresentativeReport report,
                                                const RepresentativeListingInput &in) {
    switch (report) {
    case RepresentativeReport::Summary:
        return PrintRepWise(in);
    case RepresentativeReport::AreaWise:
        return PrintRepAreaWise(in);
    case RepresentativeReport::AreaWiseSummary:
        return PrintRepPerformance(in);
    case RepresentativeReport::None:
        break;
    }
    return std::nullopt;
}

// Empty for None, matching the missing listing, so test the listing before using the name.
QString representativeListingFile(RepresentativeReport report) {
    switch (report) {
    case RepresentativeReport::Summary:
        return QStringLiteral("RepWise.txt");
    case RepresentativeReport::AreaWise:
        return QStringLiteral("RepAreaWise.txt");
    case RepresentativeReport::AreaWiseSummary:
        return QStringLiteral("RepPerformance.txt");
    case RepresentativeReport::None:
        break;
    }
    return {};
}

void sendRepresentativeListing(const QByteArray &bytes, const QString &fileName, bool toFile) {
    if (toFile)
        platform::saveListingFile(bytes, fileName);
    else
        platform::printPlainText(bytes, fileName);
}

} // namespace tarvik::reports::trading
