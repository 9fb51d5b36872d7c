/*
 * Keeps the ATOL return as grids of text, one per category, and moves them between the editor, the
 * running rows and the database. Sums read each cell back as a number, so what a cell shows is
 * also what is added up and stored. Edits, loaded quarters and actuals fill columns 1 to 4 without
 * touching the derived cells; RecalculateAtolGrid must run afterwards to bring requirements,
 * percentages and totals into line. Saving writes the cells as they then stand, derived rows
 * included.
 */
#include "reports/travel/AtolReturn.h"

#include "core/session/TextFormat.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"

namespace tarvik::reports::travel {

using platform::Money;

// The order matters beyond the display: save pairs its grid number t with entry t here to find the
// category, so moving an entry means moving the caller's grids with it.
const std::array<AtolTab, 4> &atolTabs() {
    static const std::array<AtolTab, 4> tabs = {{
        {3, "Fully Bonded", "flxFB", "txtFB", "lblCurrent", "lblNew"},
        {1, "Scheduled Bonded", "flxSB", "txtSB", "lblCurrent1", "lblNew1"},
        {4, "Agency", "flxAge", "txtAge", "lblCurrent2", "lblNew2"},
        {6, "ATOL-ATOL", "flxAtol", "txtATOL", "lblCurrent3", "lblNew3"},
    }};
    return tabs;
}

// Quarter 3 gives month 3 x 2 + 1 = 7, so 1 July. A quarter outside 1 to 4 gives a month that does
// not exist, and so an invalid date.
QDate atolQuarterStart(int year, int quarter) {
    return QDate(year, 3 * (quarter - 1) + 1, 1);
}

QDate atolQuarterEnd(int year, int quarter) {
    // Going to the start of the next quarter and back one day avoids month lengths: quarter 4 goes
    // from 1 October to 1 January of the next year, then back to 31 December.
    return atolQuarterStart(year, quarter).addMonths(3).addDays(-1);
}

// The sign is taken off before padding and put back last, so -5.25 becomes "-05.25". It is tested
// on the rounded value, so -0.001 shows no minus.
QString atolPercentText(Money value) {
    const Money r = value.rounded(2);
    QString text = r.abs().toString(2);
    // A point at position 1, as in "5.25", means one digit before it and gets a zero; "12.50" has
    // it at 2 and stays.
    if (text.indexOf(QLatin1Char('.')) < 2)
        text.prepend(QLatin1Char('0'));
    return r.units() < 0 ? QLatin1Char('-') + text : text;
}

QString atolPlainText(Money value, bool blankWhenZero) {
    return blankWhenZero && value.isZero() ? QString() : value.toPlainText();
}

namespace {

// a / b x 100 to four places, or no value when b is 0.
std::optional<Money> percentageOf(Money a, Money b) {
    if (b.isZero())
        return std::nullopt;
    return platform::shareOf(a, Money::fromWhole(100), b, platform::Round::FourPlaces);
}

} // namespace

void AtolGrid::InitGrid() {
    for (auto &row : cells_)
        row.fill(QString());
    static const char *const heads[Cols] = {"Turnover", "1st QTR", "2nd QTR",
                                            "3rd QTR",  "4th QTR", "Total"};
    for (int c = 0; c < Cols; ++c)
        cells_[0][c] = QString::fromLatin1(heads[c]);
    // Each label's position is its Row value, so this list and the enum must change together.
    // Entry 0 is unused: the loop starts at 1 to keep the "Turnover" heading.
    static const char *const labels[Rows] = {
        "",  "From",       "To",      "Current",    "Change +/-",      "New Requriement", "Actual",
        "%", "Passengers", "Current", "Change +/-", "New requirement", "Actual",          "%"};
    for (int r = 1; r < Rows; ++r)
        cells_[r][0] = QString::fromLatin1(labels[r]);
    // These are display text without a year; the dates that save stores come from atolQuarterStart
    // and atolQuarterEnd.
    static const char *const from[4] = {"01-Jan", "01-Apr", "01-Jul", "01-Oct"};
    static const char *const to[4] = {"31-Mar", "30-Jun", "30-Sep", "31-Dec"};
    for (int q = 0; q < 4; ++q) {
        cells_[From][q + 1] = QString::fromLatin1(from[q]);
        cells_[To][q + 1] = QString::fromLatin1(to[q]);
    }
}

Money AtolGrid::number(int row, int col) const {
    return core::leadingAmount(cells_[row][col]);
}

bool AtolGrid::isEditable(int row, int col) {
    return col >= 1 && col <= 4 &&
           (row == Current || row == Change || row == PassCurrent || row == PassChange);
}

// The rows of each block sit in the same order, so one set of offsets serves both: base 3 gives
// rows 4 to 7, base 9 gives rows 10 to 13. The row passed should be an editable one, since
// anything below Change, even the turnover's own Actual row, selects the passenger block.
AtolGrid::Averages AtolGrid::RecalculateAtolGrid(int row, int col) {
    const bool turnover = row <= Change;
    const int base = turnover ? Current : PassCurrent;
    const int change = base + 1, next = base + 2, actual = base + 3, percent = base + 4;
    if (col >= 1 && col <= 4) {
        // With current 1000, change -200 and actual 600, the requirement is 800 and the percentage
        // 75.00. A requirement of zero leaves both cells blank, which also clears a percentage
        // from an earlier edit.
        const Money required = number(base, col) + number(change, col);
        cells_[next][col] = atolPlainText(required, true);
        const auto pct = percentageOf(number(actual, col), required);
        cells_[percent][col] = pct ? atolPercentText(*pct) : QString();
    }
    const auto rowTotal = [this](int r) {
        Money sum;
        for (int c = 1; c <= 4; ++c)
            sum += number(r, c);
        return sum;
    };
    // This must come before the averages, which read the Current totals from column 5.
    if (row >= 1 && row < Rows)
        cells_[row][5] = atolPlainText(rowTotal(row), true);
    // Both blocks are totalled whichever was edited. The percentage comes from the two totals, not
    // from the quarters' percentages: actuals of 50 and 300 against 100 and 300 give 350 / 400 =
    // 87.50, not the mean 75.00.
    for (int b : {int(Current), int(PassCurrent)}) {
        const Money newTotal = rowTotal(b + 2), actualTotal = rowTotal(b + 3);
        cells_[b + 2][5] = atolPlainText(newTotal, true);
        cells_[b + 3][5] = atolPlainText(actualTotal, true);
        const auto pct = percentageOf(actualTotal, newTotal);
        cells_[b + 4][5] = pct ? atolPercentText(*pct) : QString();
    }
    // The New totals are fresh from the loop above, but a Current total is renewed just when its
    // own row is passed in. After loading a grid, a call for Current and one for PassCurrent are
    // therefore needed before both averages are right. Turnover 1200 over 5 passengers gives
    // 240.00.
    Averages averages;
    const Money passengers = number(PassCurrent, 5), newPassengers = number(PassNew, 5);
    if (!passengers.isZero())
        averages.current = atolPercentText(platform::shareOf(
            number(Current, 5), Money::fromWhole(1), passengers, platform::Round::FourPlaces));
    if (!newPassengers.isZero())
        averages.next = atolPercentText(platform::shareOf(
            number(New, 5), Money::fromWhole(1), newPassengers, platform::Round::FourPlaces));
    return averages;
}

// A cell that is not editable is left alone without an error. The derived cells still hold their
// old values until RecalculateAtolGrid is called for the same cell.
void AtolGrid::writeBack(int row, int col, const QString &editorText) {
    if (!isEditable(row, col))
        return;
    const Money value = core::leadingAmount(editorText);
    cells_[row][col] = value.isZero() ? QString() : atolPlainText(value, true);
}

// The quarter is used directly as the grid column. Zero is written as a figure here, not left
// blank.
void AtolGrid::setActuals(int quarter, Money turnover, qint64 passengers) {
    cells_[Actual][quarter] = atolPlainText(turnover, false);
    cells_[PassActual][quarter] = QString::number(passengers);
}

std::pair<int, int> AtolGrid::enterMove(int row, int col) {
    if (col < 4)
        return {row, col + 1};
    // The row after Change is the computed New row, so Enter jumps over the rest of the turnover
    // block.
    if (row == Change)
        return {PassCurrent, 1};
    return {row + 1, 1};
}

AtolActuals atolQuarterActuals(const platform::Db &db, int year) {
    AtolActuals actuals;
    // Seeding the four categories means a category without running rows still comes back, with
    // zeros in every quarter.
    for (const AtolTab &tab : atolTabs())
        actuals[tab.category] = {};
    // The twelve months' running rows of the four categories (core AtolTotals), which count a
    // folder's passengers once a category and a refund or cancellation copy's not at all.
    const QString month = QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0'));
    // The month is text with a padded year, so comparing it as text follows the calendar: 2024
    // reads from "2024-01" to "2024-12".
    db.forEach(QStringLiteral("SELECT FOLDERMONTH, TYPEOFINV, SELLUNITS, PASSENGERS FROM "
                              "AtolMonths WHERE FOLDERMONTH BETWEEN ? AND ? AND TYPEOFINV IN (3, "
                              "1, 4, 6)"),
               {month.arg(QStringLiteral("01")), month.arg(QStringLiteral("12"))},
               [&](const platform::Row &row) {
                   // "2024-08" gives month 8, and (8 - 1) / 3 = 2 is the third quarter. The index
                   // counts from 0, while setActuals counts quarters from 1.
                   const int monthOfYear =
                       row.text(QStringLiteral("FOLDERMONTH")).mid(5, 2).toInt();
                   auto &cell = actuals[int(row.integer(QStringLiteral("TYPEOFINV")))]
                                       [size_t((monthOfYear - 1) / 3)];
                   cell.turnover += Money::fromUnitsVariant(row.value(QStringLiteral("SELLUNITS")));
                   cell.passengers += row.integer(QStringLiteral("PASSENGERS"));
                   return true;
               });
    return actuals;
}

namespace {

// The stored columns and the grid row each one comes from.
struct DetailColumn {
    const char *name;
    int row;
};
// This one table drives the SELECT, the reading of its rows and the INSERT, so column names and
// values stay in the same order when an entry is added or moved.
constexpr DetailColumn kDetailColumns[] = {
    {"CURRENT", AtolGrid::Current},
    {"CHANGE", AtolGrid::Change},
    {"NEW", AtolGrid::New},
    {"ACTUAL", AtolGrid::Actual},
    {"PER1", AtolGrid::Percent},
    {"PASSCUR", AtolGrid::PassCurrent},
    {"PASSCHNG", AtolGrid::PassChange},
    {"PASSNEW", AtolGrid::PassNew},
    {"PASSACTUAL", AtolGrid::PassActual},
    {"PER2", AtolGrid::PassPercent},
};

// CURRENT and NEW are keywords on some back ends: the table quotes them, and so does every
// statement; the other columns are never quoted, so they fold as the table's do.
QString quoted(const char *column) {
    const QString name = QString::fromLatin1(column);
    if (name == u"CURRENT" || name == u"NEW")
        return QLatin1Char('"') + name + QLatin1Char('"');
    return name;
}

} // namespace

std::optional<AtolHeader> AtolReturnStore::loadHeader(const platform::Db &db, qint64 version) {
    const auto row = db.row(QStringLiteral("SELECT VERSION, LICHOLDER, ATOL, VAL, EXPIRYDATE, "
                                           "DESCR FROM ATOLHEADER WHERE VERSION = ?"),
                            {version});
    if (!row)
        return std::nullopt;
    AtolHeader h;
    h.version = row->integer(QStringLiteral("VERSION"));
    h.licenceHolder = row->text(QStringLiteral("LICHOLDER"));
    h.atol = row->money(QStringLiteral("ATOL"));
    h.value = row->money(QStringLiteral("VAL"));
    h.expiryDate = row->date(QStringLiteral("EXPIRYDATE"));
    h.reason = row->text(QStringLiteral("DESCR"));
    return h;
}

void AtolReturnStore::loadGrid(const platform::Db &db, qint64 version, int category,
                               AtolGrid &grid) {
    QStringList columns;
    for (const DetailColumn &c : kDetailColumns)
        columns << quoted(c.name);
    // The column is decided by position, not by the date itself: the earliest row goes to quarter
    // 1, the next to quarter 2. That fits because save writes all four quarters.
    const auto rows = db.rows(QStringLiteral("SELECT %1 FROM ATOLDETAIL WHERE VERSION = ? AND "
                                             "ATOLTYP = ? ORDER BY SDATE")
                                  .arg(columns.join(QStringLiteral(", "))),
                              {version, category});
    int col = 1;
    for (const auto &row : rows) {
        // A fifth row would otherwise overwrite the Total column.
        if (col > 4)
            break;
        for (const DetailColumn &c : kDetailColumns) {
            const Money value = row.money(QString::fromLatin1(c.name));
            const bool percent = c.row == AtolGrid::Percent || c.row == AtolGrid::PassPercent;
            grid.setCell(c.row, col,
                         percent && !value.isZero() ? atolPercentText(value)
                                                    : atolPlainText(value, false));
        }
        ++col;
    }
}

void AtolReturnStore::save(const platform::Db &db, int year, const AtolHeader &header,
                           const std::array<const AtolGrid *, 4> &grids) {
    // Checked before the transaction opens, so a missing version deletes nothing.
    if (header.version <= 0)
        throw platform::UserError(QStringLiteral("Please enter the Version"));
    platform::Transaction tx(db);
    // Deleting first lets the same call store a new version or replace an old one without doubling
    // its rows.
    db.exec(QStringLiteral("DELETE FROM ATOLDETAIL WHERE VERSION = ?"), {header.version});
    db.exec(QStringLiteral("DELETE FROM ATOLHEADER WHERE VERSION = ?"), {header.version});
    db.exec(QStringLiteral("INSERT INTO ATOLHEADER (VERSION, LICHOLDER, ATOL, VAL, EXPIRYDATE, "
                           "DESCR) VALUES (?, ?, ?, ?, ?, ?)"),
            {header.version, header.licenceHolder, atolPlainText(header.atol, false),
             header.value.toVariant(), header.expiryDate, header.reason});
    QStringList columns, marks;
    for (const DetailColumn &c : kDetailColumns) {
        columns << quoted(c.name);
        marks << QStringLiteral("?");
    }
    const QString insert =
        QStringLiteral("INSERT INTO ATOLDETAIL (VERSION, ATOLTYP, SDATE, EDATE, "
                       "%1) VALUES (?, ?, ?, ?, %2)")
            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (size_t t = 0; t < grids.size(); ++t) {
        for (int q = 1; q <= 4; ++q) {
            QVariantList values = {header.version, atolTabs()[t].category,
                                   atolQuarterStart(year, q), atolQuarterEnd(year, q)};
            // Values are read back from the cell text, so an empty cell is stored as 0 and a
            // percentage keeps the two places it shows. Column 5 is not stored and has to be
            // recalculated after loading.
            for (const DetailColumn &c : kDetailColumns)
                values << grids[t]->number(c.row, q).toVariant();
            db.exec(insert, values);
        }
    }
    tx.commit();
}

} // namespace tarvik::reports::travel
