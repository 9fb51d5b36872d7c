/*
 * Keeps the ticket's price grid consistent and converts ticket texts such as dates, types and file
 * paths. The grid has a heading row and four fixed lines, the fare and three taxes.
 * initTicketPriceGrid sets it up, recalcTicketLine then reworks one line after an edit and
 * pickBuyAmounts reworks all four from the sell prices; both return column totals for the caller
 * to show. Nothing is remembered between calls: each amount is read back from the cell texts, so a
 * step sees what the step before it wrote.
 */
#include "travel/folder/TicketLines.h"

#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "travel/folder/PricingLines.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace tarvik::travel::folder {

using platform::Money;
namespace tp = ticketPriceCol;

namespace {

const std::array<TicketPriceLineMap, kTicketPriceLines> kTicketLines = {{
    {43, 44, 45, 46, 47, 19, -1, 1, "Fare"},
    {48, 20, 49, 50, 51, 22, 21, 17, "Tax1"},
    {52, 23, 53, 54, 55, 25, 24, 18, "Tax2"},
    {56, 26, 57, 58, 59, 28, 27, 19, "Tax3"},
}};

const QString kTicketPriceHeadings =
    QStringLiteral("Type                     | Descp                              | Buy         "
                   "     | Comm %      | Comm Amt    | Sell                ");

Money ticketAmountAt(const core::GridCells &price, int row, int col) {
    return core::leadingAmount(price.text(row, col).trimmed());
}

const Money kTicketHundred = Money::fromUnits(100 * Money::Scale);
const Money kTicketOne = Money::fromUnits(Money::Scale);

} // namespace

// Lines count from 1, and a number out of range is pulled to the nearest end: 0 gives the fare, 9
// gives Tax3.
const TicketPriceLineMap &ticketPriceLine(int line) {
    return kTicketLines.at(std::size_t(std::clamp(line, 1, kTicketPriceLines) - 1));
}

void initTicketPriceGrid(core::GridCells &price) {
    price.setCols(kTicketPriceCols);
    price.setRows(kTicketPriceRows);
    // Must come before the line names are written, or it would wipe them.
    price.clearTexts();
    price.setFormatString(kTicketPriceHeadings);
    for (int line = 1; line <= kTicketPriceLines; ++line)
        price.setText(line, tp::Type, QString::fromLatin1(ticketPriceLine(line).name));
}

// The percent total is the plain sum of the four percentages, not the commission rate of the whole
// ticket.
TicketPriceTotals ticketPriceSums(const core::GridCells &price) {
    Money buy, percent, amount, sell;
    for (int r = 1; r <= kTicketPriceLines; ++r) {
        buy += ticketAmountAt(price, r, tp::Buy);
        percent += ticketAmountAt(price, r, tp::CommPercent);
        amount += ticketAmountAt(price, r, tp::CommAmount);
        sell += ticketAmountAt(price, r, tp::Sell);
    }
    return {pricingPlain(buy), pricingPlain(percent), pricingPlain(amount), pricingPlain(sell)};
}

// The edited column c decides which cells are derived and which are taken as given. The derived
// cells are rounded to the cent and written at once, so the order of the steps matters.
TicketPriceTotals recalcTicketLine(core::GridCells &price, int r, int c,
                                   const TicketPricingMode &mode) {
    // The heading row and rows past the four lines are left untouched; only the totals are
    // returned.
    if (r < 1 || r > kTicketPriceLines)
        return ticketPriceSums(price);
    const auto get = [&](int col) { return ticketAmountAt(price, r, col); };
    const auto put = [&](int col, Money value) { price.setText(r, col, value.toString(2)); };
    const bool amountColumn = c != tp::Type && c != tp::Descp && c != tp::Sell;
    // On a direct sale the commission amount leads: 10 on a buy price of 200 gives 5.00 percent.
    // This runs first because the branch below works the amount out from the percentage and would
    // otherwise replace a typed amount using the old one. A zero buy price is divided as 1.
    if (mode.directSale && amountColumn) {
        const Money b = get(tp::Buy);
        put(tp::CommPercent, platform::shareOf(get(tp::CommAmount), kTicketHundred,
                                               b.isZero() ? kTicketOne : b, platform::Round::Cent));
    }
    if (!mode.bsp) {
        if (mode.imported) {
            // On an imported ticket the sell price is given and the buy price follows: 110 at 10
            // percent gives a commission of 11.00 and a buy price of 99.00.
            if (c == tp::CommPercent || c == tp::Sell) {
                put(tp::CommAmount, platform::shareOf(get(tp::Sell), get(tp::CommPercent),
                                                      kTicketHundred, platform::Round::Cent));
                put(tp::Buy, get(tp::Sell) - get(tp::CommAmount));
            } else if (c == tp::CommAmount) {
                put(tp::CommPercent, platform::shareOf(get(tp::CommAmount), kTicketHundred,
                                                       get(tp::Sell), platform::Round::Cent));
            }
        } else if (amountColumn) {
            // Here the commission goes on top of the buy price: 100 at 10 percent gives 10.00 and
            // a sell price of 110.00.
            put(tp::CommAmount, platform::shareOf(get(tp::Buy), get(tp::CommPercent),
                                                  kTicketHundred, platform::Round::Cent));
            put(tp::Sell, get(tp::Buy) + get(tp::CommAmount));
        } else if (c == tp::Sell && !get(tp::Buy).isZero()) {
            put(tp::CommAmount, get(tp::Sell) - get(tp::Buy));
            put(tp::CommPercent, platform::shareOf(get(tp::CommAmount), kTicketHundred,
                                                   get(tp::Buy), platform::Round::Cent));
        }
    }
    return ticketPriceSums(price);
}

TicketPriceTotals
pickBuyAmounts(core::GridCells &price, bool imported,
               const std::function<std::optional<Money>(qint64 product)> &defaultCommission) {
    // The imported sell price and commission are kept, and the percentage is taken of the sell
    // price: 110 with 11 gives a buy price of 99.00 and 10.00 percent.
    if (imported) {
        for (int r = 1; r <= kTicketPriceLines; ++r) {
            const Money sell = ticketAmountAt(price, r, tp::Sell);
            const Money comm = ticketAmountAt(price, r, tp::CommAmount);
            price.setText(r, tp::Buy, (sell - comm).toString(2));
            price.setText(
                r, tp::CommPercent,
                platform::shareOf(comm, kTicketHundred, sell, platform::Round::Cent).toString(2));
        }
        return ticketPriceSums(price);
    }
    Money buyTotal, percentTotal, amountTotal;
    for (int r = 1; r <= kTicketPriceLines; ++r) {
        Money k;
        // An empty callback counts as no default commission for any line.
        if (const auto found =
                defaultCommission ? defaultCommission(ticketPriceLine(r).product) : std::nullopt) {
            k = *found;
            price.setText(r, tp::CommPercent, pricingPlain(k));
            percentTotal += k;
        } else if (r == 1 && !ticketAmountAt(price, r, tp::CommPercent).isZero()) {
            k = ticketAmountAt(price, r, tp::CommPercent);
        } else {
            price.setText(r, tp::CommPercent, QStringLiteral("0"));
        }
        const Money sell = ticketAmountAt(price, r, tp::Sell);
        // The percentage counts on the buy price, hence the division by 100 + k: a sell price of
        // 100 at 7 percent gives a buy price of 93.46.
        const Money buy =
            platform::shareOf(sell, kTicketHundred, kTicketHundred + k, platform::Round::Cent);
        // Taken as the difference from the rounded buy price, 6.54 in that case, so that the two
        // add up to the sell price again.
        const Money comm = (sell - buy).rounded(2);
        price.setText(r, tp::Buy, pricingPlain(buy));
        price.setText(r, tp::CommAmount, pricingPlain(comm));
        buyTotal += buy;
        amountTotal += comm;
    }
    // The sell column was only read, so no new total is given for it.
    return {pricingPlain(buyTotal), pricingPlain(percentTotal), pricingPlain(amountTotal),
            std::nullopt};
}

// Turns a day and month such as "05MAR" into a full date by choosing a year. With financial year
// 2024 and today in November 2024, March lies before the current month and gives "05/MAR/2025",
// while "05NOV" stays in 2024 even when that day has passed. The day itself is not checked, and an
// unreadable month keeps the financial year.
QString openedTicketDate(const QString &stored, int financialYear, const QDate &today) {
    const QString text = stored.trimmed();
    if (text.size() == 5) {
        const QString month = text.mid(2, 3);
        const QDate first =
            QDate::fromString(QStringLiteral("01%1%2").arg(month.toUpper()).arg(financialYear),
                              QStringLiteral("ddMMMyyyy"));
        // English month names whatever the locale: try the title case the parser knows.
        const QDate start =
            first.isValid()
                ? first
                : QDate::fromString(QStringLiteral("01%1%2")
                                        .arg(month.left(1).toUpper() + month.mid(1).toLower())
                                        .arg(financialYear),
                                    QStringLiteral("ddMMMyyyy"));
        int year = financialYear;
        if (start.isValid() && start < QDate(today.year(), today.month(), 1))
            ++year;
        return QStringLiteral("%1/%2/%3").arg(text.left(2), month).arg(year);
    }
    const QDate date = platform::dates::parseDisplay(text);
    // A date in 1900 counts as no date and is shown empty; other texts come back exactly as
    // stored.
    if (date.isValid() && date.year() == 1900)
        return {};
    return stored;
}

// Fare divided by its equivalent, to the cent: 150 over 120 gives "1.25". A zero or empty
// equivalent gives no rate.
QString sabreExchangeRate(const QString &fare, const QString &equivalent) {
    const Money local = core::leadingAmount(equivalent.trimmed());
    if (local.isZero())
        return {};
    return platform::shareOf(core::leadingAmount(fare.trimmed()), kTicketOne, local,
                             platform::Round::Cent)
        .toString(2);
}

const QStringList &ticketTypeNames() {
    // The position in the list is the code, so the order must not change and new names go at the
    // end.
    static const QStringList names = {QStringLiteral("NORMAL"), QStringLiteral("AMTRACK TICKET"),
                                      QStringLiteral("ELECTRONIC TICKET"),
                                      QStringLiteral("NON-ARC ELECTRONIC TICKET")};
    return names;
}

// "2" gives "ELECTRONIC TICKET"; text that is no number, or a code outside the list, gives an
// empty name.
QString ticketTypeName(const QString &code) {
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && n >= 0 && n < ticketTypeNames().size() ? ticketTypeNames().at(n) : QString();
}

// Needs the exact name and gives -1 for one not in the list.
int ticketTypeCode(const QString &name) {
    return int(ticketTypeNames().indexOf(name));
}

bool isTicketDate(const QString &text) {
    const QString t = text.trimmed();
    return platform::dates::parseDisplay(t).isValid() ||
           QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid() ||
           QDate::fromString(t, Qt::ISODate).isValid();
}

// Gives the name of the column holding the archive folder, not the folder itself; an unknown
// system gives an empty text.
QString archiveFolderColumn(const QString &gds) {
    const QString system = gds.trimmed().toUpper();
    if (system == QLatin1String("GALILEO"))
        return QStringLiteral("DESTDIRNAME");
    if (system == QLatin1String("SABRE"))
        return QStringLiteral("SABREDESTDIRNAME");
    if (system == QLatin1String("AMADEUS"))
        return QStringLiteral("AMDDESTDIRNAME");
    if (system == QLatin1String("WORLDSPAN"))
        return QStringLiteral("WSPDESTDIRNAME");
    return {};
}

// Takes a bare file name only: separators, colons and the two dot names are refused before the
// disk is looked at. An empty result means there is no usable file.
QString reservationFilePath(const QString &archiveFolder, const QString &fileName) {
    const QString name = fileName.trimmed();
    if (archiveFolder.trimmed().isEmpty() || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return {};
    // Resolves links and relative parts, and is empty when the folder does not exist. The
    // comparison below needs this resolved form.
    const QString folder = QFileInfo(archiveFolder.trimmed()).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    const QFileInfo file(QDir(folder).filePath(name));
    const QString path = file.canonicalFilePath();
    // The file's own links are resolved too, so a link in the folder that leads to a file
    // elsewhere, or to one in a subfolder, is refused.
    if (path.isEmpty() || !file.isFile() || QFileInfo(path).absolutePath() != folder)
        return {};
    return path;
}

} // namespace tarvik::travel::folder
