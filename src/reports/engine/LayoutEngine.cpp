/*
 * Turns a banded report template and its rows into pages of positioned lines, boxes, images and
 * texts, measured in millimetres. StreamingLayout is the outer shell around Layout, which takes
 * the rows one by one, compares each with the row before to find group breaks, and moves a single
 * vertical position down the page as it places bands. A band that does not fit closes the page
 * with its footer, hands it to the sink and opens the next one with its header. Running totals are
 * reset and raised between these steps, so the order within addRow decides what each band prints.
 * The page count is known only at the end, so fields that print it are written from a given count
 * or noted and filled in afterwards.
 */
#include "reports/engine/LayoutEngine.h"

#include "platform/Dates.h"
#include "platform/Money.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace tarvik::reports::engine {

using platform::Money;

namespace {

Q_LOGGING_CATEGORY(lcReportFonts, "tarvik.reports")

// The family a template names when the machine has it, else the templates' own: fontconfig
// would put in whatever it finds, and the report would lay out differently on each machine.
// Without a GUI application there is no font database to ask.
QString installedFamily(const QString &family) {
    if (family.isEmpty())
        return reportFontFamily();
    if (family == reportFontFamily() ||
        !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return family;
    // The answers are shared by all callers for the life of the process, so each look-up and
    // insertion happens under the lock. An answer is kept once given: a font installed later is
    // not noticed.
    static QMutex mutex;
    static QHash<QString, bool> installed;
    const QMutexLocker lock(&mutex);
    auto known = installed.constFind(family);
    if (known == installed.cend()) {
        known = installed.insert(family, QFontDatabase::hasFamily(family));
        // Reached only when the family is first asked for, so a missing font is logged once and
        // not for every text drawn in it.
        if (!*known)
            qCWarning(lcReportFonts).noquote()
                << QStringLiteral(
                       "The font \"%1\" is not installed: the report is drawn in \"%2\".")
                       .arg(family, reportFontFamily());
    }
    return *known ? family : reportFontFamily();
}

} // namespace

QFont toQFont(const FontSpec &font) {
    QFont f(installedFamily(font.family));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // A spacing of 100% moves no letter, but it keeps the shaper from joining letters into one
    // glyph ("ff", "fi"): a printed word is then found and copied as it was typed.
    f.setLetterSpacing(QFont::PercentageSpacing, 100);
    return f;
}

double wrappedTextHeight(const QString &text, const FontSpec &font, double widthMm) {
    // Text is measured in dots and divided back by perMm: 1200 / 25.4 is about 47.24 dots per
    // millimetre, so a height of 200 dots comes out as about 4.23 mm.
    constexpr double dpi = 1200.0;
    const double perMm = dpi / 25.4;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // No font database without a GUI application: estimate half an em per character.
        const double lineMm = font.size * 1.2 * 25.4 / 72.0;
        // With a 10 point font a line is 4.23 mm high and a character 1.76 mm wide. A width of 50
        // mm then holds 28 characters, and a text of 60 takes 3 lines, 12.7 mm.
        const double charMm = font.size * 0.5 * 25.4 / 72.0;
        // At least one character per line, so that a very narrow box does not lead to a division
        // by zero below.
        const int perLine = std::max(1, int(widthMm / charMm));
        int lines = 0;
        // An empty line between two line breaks still takes the height of one line.
        for (const QString &l : text.split(QLatin1Char('\n')))
            lines += std::max<int>(1, int(std::ceil(double(l.size()) / perLine)));
        return lines * lineMm;
    }
    // Nothing is painted on this image; its single pixel only carries the resolution to the font
    // metrics. QImage keeps it in dots per metre, here 47244.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        return image;
    }();
    const QFontMetricsF metrics(toQFont(font), &device);
    // The rectangle is far taller than any page, so only the width limits the text and the height
    // returned is what the wrapping needs.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, widthMm * perMm, 1e7),
                                          Qt::AlignLeft | Qt::TextWordWrap, text);
    return r.height() / perMm;
}

namespace {

// True for "0", "0.00" and "#,##0.00": nothing but digits places, commas and points, with at least
// one digit place. An empty format, "," alone and "dd/MMM/yyyy" give false, and formatValue then
// goes on to its other cases.
bool isNumericFormat(const QString &format) {
    bool digit = false;
    for (const QChar c : format) {
        if (c == u'0' || c == u'#')
            digit = true;
        else if (c != u',' && c != u'.')
            return false;
    }
    return digit;
}

// Reads a number; false for anything else. A number beyond the range of amounts throws
// MoneyRangeError: shown or summed as an amount, it fails the report rather than wrap.
bool readNumber(const QVariant &value, Money &out) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        out = Money::fromVariant(value);
        return true;
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<Money>()) {
        out = value.value<Money>();
        return true;
    }
    // What is left is read through its text, so a numeric string from the database counts as a
    // number. Blank text is no number.
    const QString text = value.toString().trimmed();
    const std::optional<Money> number = text.isEmpty() ? std::nullopt : Money::parseNumber(text);
    // On failure `out` keeps its old value; callers must look at the result before they use it.
    if (number)
        out = *number;
    return number.has_value();
}

// The same where a value is only compared (a long reference number is no amount).
bool readComparable(const QVariant &value, Money &out) {
    try {
        return readNumber(value, out);
    } catch (const platform::MoneyRangeError &) {
        // Out of range counts as not a number here, so the caller falls back on comparing text
        // instead of failing the report.
        return false;
    }
}

// "yyyy-mm-dd" and nothing more.
bool isIsoDate(const QString &text) {
    // Only the shape is checked: "2024-13-45" passes, so the caller still has to see whether a
    // valid date comes of it.
    if (text.size() != 10)
        return false;
    for (qsizetype i = 0; i < 10; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 4 || i == 7 ? c != u'-' : (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

// Puts a comma wherever the digits still to come are a multiple of three: for "1234567" that is
// before the 2 and the 5, giving "1,234,567". The text must be bare digits, since a sign would be
// counted as one of them ("-123" would become "-,123").
QString group(const QString &digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

} // namespace

QString formatValue(const QVariant &value, const QString &format) {
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumericFormat(format)) {
        Money m;
        // A numeric format on a value that is no number shows the value's own text instead of an
        // empty cell.
        if (!readNumber(value, m))
            return value.toString();
        const qsizetype dot = format.indexOf(QLatin1Char('.'));
        // The decimals are the characters after the first point, at most four: "#,##0.00" gives 2,
        // "0" gives 0.
        const int decimals = dot < 0 ? 0 : std::min<int>(4, int(format.size() - dot - 1));
        QString text = m.toString(decimals);
        // Sign and decimals are kept away from group(), which takes whole digits only: "-1234.50"
        // is split into "1234" and ".50" and put together again as "-1,234.50".
        if (format.contains(QLatin1Char(','))) {
            const bool negative = text.startsWith(QLatin1Char('-'));
            if (negative)
                text.remove(0, 1);
            const qsizetype point = text.indexOf(QLatin1Char('.'));
            const QString whole = point < 0 ? text : text.left(point);
            text = group(whole) + (point < 0 ? QString() : text.mid(point));
            if (negative)
                text.prepend(QLatin1Char('-'));
        }
        return text;
    }
    // A format that is neither numeric nor "text" is taken as a date pattern. "text" goes on to
    // the cases below, just as an empty format does.
    if (!format.isEmpty() && format.compare(QLatin1String("text"), Qt::CaseInsensitive) != 0) {
        const QDate d = platform::dates::fromVariant(value);
        if (!d.isValid())
            return value.toString();
        // The program's own date form is written without going through a format.
        if (format == QLatin1String("dd/MMM/yyyy") && d.year() >= 0 && d.year() <= 9999)
            return platform::dates::toDisplay(d);
        return d.toString(format);
    }
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return platform::dates::toDisplay(platform::dates::fromVariant(value));
    // SQLite hands DATE columns back as text; show them as the server's dates are shown.
    if (value.typeId() == QMetaType::QString && isIsoDate(value.toString())) {
        // Text shaped like a date but naming no real day falls through and is shown as it stands.
        const QDate d = platform::dates::fromVariant(value);
        if (d.isValid())
            return platform::dates::toDisplay(d);
    }
    if (value.userType() == qMetaTypeId<Money>())
        return value.value<Money>().toString(2);
    // Four decimals are written and the trailing zeros cut off: 12.5 becomes "12.5000" and then
    // "12.5". The zeros of a whole number are kept, because the point stands between them and the
    // end: 100 becomes "100.0000" and then "100".
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', 4)
            .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return value.toString();
}

namespace {
// Stands for "no row": a column read for it gives an invalid value, so a report without rows can
// still place its headers and footers.
constexpr size_t NoRow = std::numeric_limits<size_t>::max();

// One running total between two resets. The extreme stays invalid until the first value arrives,
// which is how accumulate tells a fresh minimum or maximum from one already begun.
struct TotalState {
    Money sum;
    qint64 count = 0;
    QVariant extreme;
    void reset() { *this = TotalState(); }
};

bool isBlank(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return true;
    return v.toString().trimmed().isEmpty();
}

// A blank counts as zero, so suppressIfZero hides empty values too. Text that is no number, or a
// number out of range, is not zero and stays visible.
bool isZero(const QVariant &v) {
    if (isBlank(v))
        return true;
    Money m;
    return readComparable(v, m) && m.isZero();
}

// `page` counts from 1 here, while PageCountField counts from 0. The format applies to the bare
// count only; the other form has its fixed wording, such as "Page 2 of 5".
QString pageCountText(FieldSource source, const QString &format, size_t page, size_t count) {
    return source == FieldSource::PageCount ? formatValue(qlonglong(count), format)
                                            : QStringLiteral("Page %1 of %2").arg(page).arg(count);
}

} // namespace

void fillPageCount(ReportPage &page, const std::vector<PageCountField> &fields, size_t count) {
    // The fields must be those of this very page: f.page gives the number to print but is not used
    // to pick the page. An index past the page's items is passed over.
    for (const PageCountField &f : fields)
        if (f.item < page.items.size())
            page.items[f.item].text = pageCountText(f.source, f.format, f.page + 1, count);
}

// The layout of one run, told its rows one at a time (StreamingLayout's inside).
class Layout {
public:
    // The template, the shape and the input are held by reference and must outlive the layout and
    // its copies.
    Layout(const ReportTemplate &t, const ReportRows &shape, const LayoutInput &input,
           PageSink sink, std::optional<size_t> pageCount, bool keepPending, bool counting)
        : t_(t), shape_(shape), input_(input), sink_(std::move(sink)), pageCount_(pageCount),
          keepPending_(keepPending), counting_(counting), totals_(t.totals.size()) {
        // Taken once, before the first row, and kept free at the foot of every page by
        // bottomLimit.
        footerHeight_ = visible(t.pageFooter, NoRow) ? t.pageFooter.height : 0;
    }

    // Row r of the report, in report order; only it and the row before are kept.
    void addRow(std::vector<QVariant> &&values) {
        const size_t r = rowsSeen_++;
        // The row before must still be readable after this one has arrived: the group footers
        // placed below print its values.
        previous_ = std::move(current_);
        previousIndex_ = currentIndex_;
        current_ = std::move(values);
        currentIndex_ = r;
        const size_t groups = t_.groups.size();
        // The first page waits for the first row, so that its headers can print fields of that
        // row.
        if (r == 0)
            startPage(true, 0);
        // The outermost group whose field changed; `groups` means that none did. With three groups
        // and a change in the second, level is 1: footers 2 and 1 are placed, then headers 1 and
        // 2, and group 0 runs on.
        size_t level = groups;
        for (size_t g = 0; g < groups; ++g)
            if (r == 0 || !sameValue(r, r - 1, t_.groups[g].field)) {
                level = g;
                break;
            }
        // Closing goes from the innermost group outwards and with the values of the row before. It
        // comes ahead of the resets below, so each footer still shows the totals of the group it
        // ends.
        if (r > 0)
            for (size_t g = groups; g-- > level;)
                placeBand(t_.groups[g].footer, r - 1);
        for (size_t g = level; g < groups; ++g) {
            // A group inside a changed one starts afresh as well, even if its own value stayed the
            // same.
            resetTotals(TotalReset::Group, int(g));
            // Only the outermost changed group can force a page here, and not when the page holds
            // no content yet, which would leave a page of headers alone.
            if (t_.groups[g].newPage && r > 0 && g == level && !pageIsEmpty_)
                newPage(r);
            // A group header never stands alone at the foot of a page.
            const double needed = bandHeight(t_.groups[g].header, r) +
                                  (g + 1 == groups ? bandHeight(t_.detail, r) : 0);
            ensureRoom(needed, r);
            placeBand(t_.groups[g].header, r);
        }
        // The order of these steps matters. A page break resets the page totals, so room is made
        // before the row is added; the row is added before its band is placed, so a running total
        // in the detail includes it.
        ensureRoom(bandHeight(t_.detail, r), r);
        accumulate(r);
        placeBand(t_.detail, r);
        // Set after the band is placed: when this row opens a new page, the footer of the page it
        // left still prints the row before.
        lastRow_ = r;
    }

    // The closing footers; hands over the last page. Gives the number of pages.
    size_t finish() {
        const size_t n = rowsSeen_;
        // Without rows the report still gets one page, with its headers, the report footer and the
        // page footer.
        if (n == 0)
            startPage(true, NoRow);
        // The end of the rows closes every group, innermost first, as a change in the outermost
        // would.
        if (n > 0)
            for (size_t g = t_.groups.size(); g-- > 0;)
                placeBand(t_.groups[g].footer, n - 1);
        placeBand(t_.reportFooter, n ? n - 1 : NoRow);
        finishPage();
        // startPage hands over a page only when the next one begins, so the last page has to be
        // handed over here. Calling finish a second time would place the closing bands again.
        sink_(std::move(page_), pageNo_);
        page_ = ReportPage();
        return pageNo_;
    }

    size_t rowCount() const { return rowsSeen_; }
    // The page in the making is counted by pageNo_ but has not gone to the sink.
    size_t pagesHanded() const { return pageNo_ > 0 ? pageNo_ - 1 : 0; }
    std::vector<PageCountField> &pending() { return pending_; }
    void keepPending() { keepPending_ = true; }

private:
    // The lowest position a band may reach: on a page 297 mm high with a bottom margin of 10 and a
    // footer of 8 it is 279 mm from the top edge.
    double bottomLimit() const { return t_.page.height - t_.page.bottom - footerHeight_; }

    // Only the current row and the one before can be read. Any other row, an unknown field or a
    // row with too few values gives an invalid QVariant, which prints as nothing.
    QVariant value(size_t row, const QString &key) const {
        const std::vector<QVariant> *values = row == currentIndex_    ? &current_
                                              : row == previousIndex_ ? &previous_
                                                                      : nullptr;
        const int i = values ? column(key) : -1;
        if (i < 0 || size_t(i) >= values->size())
            return {};
        return (*values)[size_t(i)];
    }

    // The column of a field key of the template, looked up once per key.
    int column(const QString &key) const {
        // The key is the address of the string, not its text. Pass only strings that belong to the
        // template; the address of a temporary could later be that of another name and find the
        // wrong column.
        const auto it = columns_.find(&key);
        if (it != columns_.end())
            return it->second;
        const int i = shape_.indexOf(key);
        columns_.emplace(&key, i);
        return i;
    }

    // The running total an element shows (-1: none), looked up once per element.
    int totalOf(const Element &e) const {
        const auto it = totalOf_.find(&e);
        if (it != totalOf_.end())
            return it->second;
        // The first total of that name wins, whatever its case. A miss is remembered as -1, so it
        // is not searched for again.
        int found = -1;
        for (size_t i = 0; i < t_.totals.size(); ++i)
            if (t_.totals[i].name.compare(e.name, Qt::CaseInsensitive) == 0) {
                found = int(i);
                break;
            }
        totalOf_.emplace(&e, found);
        return found;
    }

    // Null and an empty string are different values and break a group. Otherwise the texts are
    // compared, so the number 1 and the text "1" belong together.
    bool sameValue(size_t a, size_t b, const QString &key) const {
        const QVariant va = value(a, key);
        const QVariant vb = value(b, key);
        if (va.isNull() != vb.isNull())
            return false;
        return va.toString() == vb.toString();
    }

    // A band tied to a column is hidden when that column is blank, and so also when there is no
    // row to read it from.
    bool visible(const Band &band, size_t row) const {
        if (!band.present || band.suppress)
            return false;
        if (!band.suppressWhenBlank.isEmpty() && isBlank(value(row, band.suppressWhenBlank)))
            return false;
        return true;
    }

    QVariant fieldValue(const Element &e, size_t row) const {
        switch (e.source) {
        case FieldSource::Column:
            return row == NoRow ? QVariant() : value(row, e.name);
        case FieldSource::Parameter: {
            // The input's names are stored in lower case, so the template's spelling is lowered
            // before the search.
            const auto it = input_.parameters.find(e.name.toLower());
            return it == input_.parameters.end() ? QVariant() : QVariant(it->second);
        }
        case FieldSource::Formula: {
            const auto it = input_.formulas.find(e.name.toLower());
            return it == input_.formulas.end() ? QVariant() : QVariant(it->second);
        }
        case FieldSource::Total: {
            const int i = totalOf(e);
            if (i < 0)
                return {};
            const RunningTotal &def = t_.totals[size_t(i)];
            const TotalState &s = totals_[size_t(i)];
            if (def.kind == TotalKind::Count)
                return s.count;
            if (def.kind == TotalKind::Sum)
                return QVariant::fromValue(s.sum);
            // Invalid as long as no value was seen, so a minimum or maximum over nothing prints
            // blank, while a sum prints its zero.
            return s.extreme;
        }
        case FieldSource::PageNumber:
            return qlonglong(pageNo_);
        case FieldSource::PrintDate:
            return input_.printDate;
        // The count is not known here; placeBand writes these fields itself.
        case FieldSource::PageCount:
        case FieldSource::PageNofM:
            return {};
        }
        return {};
    }

    QString elementText(const Element &e, size_t row) const {
        if (e.kind == ElementKind::Text)
            return e.text;
        const QVariant v = fieldValue(e, row);
        // An empty text makes placeBand leave the element out altogether.
        if ((e.suppressIfBlank && isBlank(v)) || (e.suppressIfZero && isZero(v)))
            return {};
        QString format = e.format;
        if (format.isEmpty() && e.source == FieldSource::Total &&
            v.userType() == qMetaTypeId<Money>())
            format = QStringLiteral("0.00");
        return formatValue(v, format);
    }

    // Text can make its box taller than the template says but never lower. For a line it is the
    // distance from its start down to its end, and zero if it runs level or upwards.
    double elementHeight(const Element &e, const QString &text) const {
        if (e.kind == ElementKind::Line)
            return std::max(e.y, e.y2) - e.y;
        if ((e.kind == ElementKind::Text || e.kind == ElementKind::Field) && e.canGrow &&
            !text.isEmpty())
            return std::max(e.height, wrappedTextHeight(text, e.font, e.width));
        return e.height;
    }

    // The height the band will really take with this row's texts. A band of 6 mm with an element
    // at 1 mm whose text wraps to 9 mm becomes 10 mm high. Elements that cannot grow leave the
    // height alone.
    double bandHeight(const Band &band, size_t row) const {
        if (!visible(band, row))
            return 0;
        double h = band.height;
        for (const Element &e : band.elements) {
            if (!e.canGrow)
                continue;
            h = std::max(h, e.y + elementHeight(e, elementText(e, row)));
        }
        return h;
    }

    void ensureRoom(double height, size_t nextRow) {
        // The small tolerance keeps rounding in the summed position from pushing out a band that
        // fits exactly. On an empty page the band is placed whatever its height, since another
        // page would offer no more room.
        if (height <= 0 || y_ + height <= bottomLimit() + 1e-9 || pageIsEmpty_)
            return;
        newPage(nextRow);
    }

    // Places a band at the current position and moves below it. It can start a new page, which in
    // turn places the page footer and header through this same method; pageIsEmpty_ is set around
    // those calls so that they do not break the page again.
    void placeBand(const Band &band, size_t row) {
        if (!visible(band, row))
            return;
        const double h = bandHeight(band, row);
        ensureRoom(h, row);
        // The position moves on by the full height, so the pages break where they would with the
        // items in place.
        if (counting_) {
            placed(band, h);
            return;
        }
        ReportPage &page = page_;
        const double left = t_.page.left;
        for (const Element &e : band.elements) {
            Primitive p;
            switch (e.kind) {
            case ElementKind::Line:
                p.kind = Primitive::Kind::Line;
                p.rect = QRectF(QPointF(left + e.x, y_ + e.y), QPointF(left + e.x2, y_ + e.y2));
                p.lineWidth = e.lineWidth;
                break;
            case ElementKind::Box:
                p.kind = Primitive::Kind::Box;
                p.rect = QRectF(left + e.x, y_ + e.y, e.width, e.height);
                p.lineWidth = e.lineWidth;
                break;
            case ElementKind::Image:
                p.kind = Primitive::Kind::Image;
                p.rect = QRectF(left + e.x, y_ + e.y, e.width, e.height);
                p.text = imagePath(e.imageFile);
                break;
            case ElementKind::Text:
            case ElementKind::Field: {
                p.kind = Primitive::Kind::Text;
                p.font = e.font;
                p.align = e.align;
                p.wrap = e.canGrow;
                const bool countLater =
                    e.kind == ElementKind::Field &&
                    (e.source == FieldSource::PageCount || e.source == FieldSource::PageNofM);
                // The box is measured for the placeholder, whether or not the count is known.
                p.text = countLater ? QStringLiteral("?") : elementText(e, row);
                // Leaves the switch and goes on with the next element, so nothing is added to the
                // page.
                if (p.text.isEmpty())
                    continue;
                p.rect = QRectF(left + e.x, y_ + e.y, e.width, elementHeight(e, p.text));
                // With a known count the text is final. Otherwise the field is noted by page (from
                // 0) and by the index it gets in the push_back below, so nothing may be added to
                // the page in between. With neither, the "?" stays.
                if (countLater && pageCount_)
                    p.text = pageCountText(e.source, e.format, pageNo_, *pageCount_);
                else if (countLater && keepPending_)
                    pending_.push_back({pageNo_ - 1, page.items.size(), e.source, e.format});
                break;
            }
            }
            page.items.push_back(std::move(p));
        }
        placed(band, h);
    }

    // The band of height `h` now stands on the page.
    void placed(const Band &band, double h) {
        y_ += h;
        // Compared by address, so the bands must be the template's own and not copies. Page header
        // and footer stand on every page and say nothing about whether it has content.
        if (&band != &t_.pageHeader && &band != &t_.pageFooter)
            pageIsEmpty_ = false;
    }

    QString imagePath(const QString &file) {
        // Each file is resolved once per layout; names that differ only in case share one path.
        const auto it = images_.find(file.toLower());
        if (it != images_.end())
            return it->second;
        const QString path = resolveInFolder(input_.imageFolder, file, QStringLiteral("image"));
        images_[file.toLower()] = path;
        return path;
    }

    void startPage(bool first, size_t row) {
        // Read before the move below, after which the contents of page_ can no longer be relied
        // on.
        const size_t items = page_.items.size();
        // The page handed over still has its own number, as pageNo_ is raised only afterwards. Its
        // footer must already be in place, which newPage sees to.
        if (pageNo_ > 0)
            sink_(std::move(page_), pageNo_);
        page_ = ReportPage();
        // A page holds about as many items as the one before.
        page_.items.reserve(items);
        ++pageNo_;
        y_ = t_.page.top;
        pageIsEmpty_ = true;
        // Comes before the headers, so that a page total printed in one starts from nothing.
        resetTotals(TotalReset::Page, 0);
        // The report header stands above the page header and on the first page only.
        if (first)
            placeBand(t_.reportHeader, row);
        placeBand(t_.pageHeader, row);
        // Headers alone do not count as content: a band taller than the page still gets placed.
        pageIsEmpty_ = true;
    }

    void finishPage() {
        if (footerHeight_ <= 0)
            return;
        // Jumps down to the strip that bottomLimit kept free, however little the page holds.
        y_ = t_.page.height - t_.page.bottom - footerHeight_;
        const bool wasEmpty = pageIsEmpty_;
        pageIsEmpty_ = true; // the footer always goes on this page
        placeBand(t_.pageFooter, lastRow_);
        pageIsEmpty_ = wasEmpty;
    }

    void newPage(size_t nextRow) {
        finishPage();
        startPage(false, nextRow);
    }

    // `group` matters only for group totals. Totals with any other kind of reset are not touched
    // and run on.
    void resetTotals(TotalReset reset, int group) {
        for (size_t i = 0; i < t_.totals.size(); ++i)
            if (t_.totals[i].reset == reset &&
                (reset != TotalReset::Group || t_.totals[i].group == group))
                totals_[i].reset();
    }

    void accumulate(size_t row) {
        // A summary row counts as the lines it stands for.
        qint64 lines = 1;
        // A row that stands for 12 lines raises the totals without a field by 12. Totals of a
        // field count that row once.
        if (shape_.linesColumn >= 0) {
            const std::vector<QVariant> &values = row == currentIndex_ ? current_ : previous_;
            if (size_t(shape_.linesColumn) < values.size())
                lines = values[size_t(shape_.linesColumn)].toLongLong();
        }
        for (size_t i = 0; i < t_.totals.size(); ++i) {
            const RunningTotal &def = t_.totals[i];
            TotalState &s = totals_[i];
            // A total without a field counts rows, whatever its kind.
            if (def.field.isEmpty()) {
                s.count += lines;
                continue;
            }
            const QVariant v = value(row, def.field);
            // Null values are left out of counts, sums and extremes alike; an empty text is not
            // null and is counted.
            if (!v.isValid() || v.isNull())
                continue;
            ++s.count;
            Money m;
            if (def.kind == TotalKind::Sum) {
                // Text that is no number adds nothing, while a number beyond the range of amounts
                // throws and ends the layout.
                s.sum += readNumber(v, m) ? m : Money();
            } else if (def.kind == TotalKind::Min || def.kind == TotalKind::Max) {
                if (!s.extreme.isValid()) {
                    s.extreme = v;
                    continue;
                }
                Money current;
                int cmp = 0;
                // Numbers are compared as numbers, so 9 comes before 10; as text "10" would come
                // first. If either side cannot be read as a number, both are compared as text.
                if (readComparable(v, m) && readComparable(s.extreme, current))
                    cmp = m < current ? -1 : (m > current ? 1 : 0);
                else
                    cmp = v.toString().compare(s.extreme.toString());
                if ((def.kind == TotalKind::Min && cmp < 0) ||
                    (def.kind == TotalKind::Max && cmp > 0))
                    s.extreme = v;
            }
        }
    }

    const ReportTemplate &t_;
    const ReportRows &shape_;
    const LayoutInput &input_;
    PageSink sink_;
    std::optional<size_t> pageCount_;
    bool keepPending_ = false;
    bool counting_ = false; // bands placed without their items: only the pages are counted
    ReportPage page_;
    size_t pageNo_ = 0; // pages started
    std::vector<QVariant> current_, previous_;
    // The report row that each of the two buffers holds; value() finds its buffer by them.
    size_t currentIndex_ = NoRow, previousIndex_ = NoRow;
    size_t rowsSeen_ = 0;
    std::vector<TotalState> totals_;
    std::vector<PageCountField> pending_;
    std::map<QString, QString> images_;
    // Keyed by the template's own strings and elements, which outlive the layout.
    mutable std::unordered_map<const QString *, int> columns_;
    mutable std::unordered_map<const Element *, int> totalOf_;
    // Where the next band goes, in millimetres from the top edge of the page.
    double y_ = 0;
    double footerHeight_ = 0;
    // True until a band other than the page's own header or footer is placed; startPage sets it
    // again after the headers.
    bool pageIsEmpty_ = true;
    size_t lastRow_ = NoRow;
};

// Bands that are hidden or absent are looked at too, so the answer can be true for a report that
// prints no count in the end.
bool LayoutEngine::needsPageCount(const ReportTemplate &t) {
    const auto counts = [](const Band &band) {
        return std::any_of(band.elements.begin(), band.elements.end(), [](const Element &e) {
            return e.kind == ElementKind::Field &&
                   (e.source == FieldSource::PageCount || e.source == FieldSource::PageNofM);
        });
    };
    if (counts(t.reportHeader) || counts(t.pageHeader) || counts(t.detail) ||
        counts(t.reportFooter) || counts(t.pageFooter))
        return true;
    return std::any_of(t.groups.begin(), t.groups.end(),
                       [&](const Group &g) { return counts(g.header) || counts(g.footer); });
}

bool LayoutEngine::pagesFollowRowCount(const ReportTemplate &t) {
    // A group breaks where its values change and may start a page, so the row count alone says too
    // little.
    if (!t.groups.empty())
        return false;
    const auto fixed = [](const Band &band) {
        return band.suppressWhenBlank.isEmpty() &&
               std::none_of(band.elements.begin(), band.elements.end(),
                            [](const Element &e) { return e.canGrow; });
    };
    return fixed(t.reportHeader) && fixed(t.pageHeader) && fixed(t.detail) &&
           fixed(t.reportFooter) && fixed(t.pageFooter);
}

RenderedReport LayoutEngine::layout(const ReportTemplate &t, const ReportRows &rows,
                                    const LayoutInput &input) {
    StreamingLayout stream(t, rows, input, {}, std::nullopt);
    // Each row is copied, because addRow takes its values over and the caller's rows are const.
    for (const std::vector<QVariant> &row : rows.rows)
        stream.addRow(std::vector<QVariant>(row));
    return stream.finish();
}

StreamingLayout::StreamingLayout(const ReportTemplate &t, const ReportRows &shape,
                                 const LayoutInput &input, PageSink sink,
                                 std::optional<size_t> pageCount, bool counting)
    : t_(t), keep_(!sink) {
    // keep_ was set from the sink as it was passed in. The sink made here holds `this`, so pages
    // land in the out_ of this very object.
    if (keep_)
        sink = [this](ReportPage &&page, size_t) { out_.pages.push_back(std::move(page)); };
    layout_ =
        std::make_unique<Layout>(t, shape, input, std::move(sink), pageCount, keep_, counting);
}

StreamingLayout::~StreamingLayout() = default;

void StreamingLayout::addRow(std::vector<QVariant> &&values) {
    layout_->addRow(std::move(values));
}

size_t StreamingLayout::rowsAdded() const {
    return layout_->rowCount();
}

RenderedReport StreamingLayout::finish() {
    // Has to come first: it hands over the last page and gives the count that the fields below
    // need.
    pageCount_ = layout_->finish();
    out_.title = t_.title;
    out_.pageWidth = t_.page.width;
    out_.pageHeight = t_.page.height;
    out_.rowCount = layout_->rowCount();
    // Kept pages lie in out_ in order, so the noted page index, from 0, is also their place in the
    // list.
    if (keep_)
        for (const PageCountField &p : layout_->pending())
            out_.pages[p.page].items[p.item].text =
                pageCountText(p.source, p.format, p.page + 1, pageCount_);
    // The pages are moved out, so the result can be fetched only once.
    return std::move(out_);
}

// Layout is copied member by member, with totals, position and unfinished page. Its look-up tables
// hold addresses within the template, which both copies share, so they stay valid.
StreamingLayout::StreamingLayout(const StreamingLayout &other)
    : t_(other.t_), keep_(other.keep_), pageCount_(other.pageCount_), out_(other.out_),
      layout_(std::make_unique<Layout>(*other.layout_)) {}

std::unique_ptr<StreamingLayout> StreamingLayout::clone() const {
    Q_ASSERT(!keep_); // a kept page list's sink points at its own layout
    // The copying constructor is private and out of reach for std::make_unique.
    return std::unique_ptr<StreamingLayout>(new StreamingLayout(*this));
}

size_t StreamingLayout::pagesHanded() const {
    return layout_->pagesHanded();
}

void StreamingLayout::keepCountFields() {
    // Only fields placed from now on are noted; those already on a page keep their "?".
    layout_->keepPending();
}

std::vector<PageCountField> StreamingLayout::takeCountFields() {
    // The list is emptied as it is taken, so the next call gives only newer fields. Within the
    // sink it holds none of the following page, whose headers are placed after the hand-over;
    // between rows it also holds those of the page in the making.
    return std::exchange(layout_->pending(), {});
}

} // namespace tarvik::reports::engine
