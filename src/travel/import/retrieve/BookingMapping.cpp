/*
 * Links a chosen pending upload to its reservation system's mapping and gives the mappings shared
 * rules for turning staged values into folder text, amounts and rows. bookingMapper picks the
 * functions by staging code, and these work on one BookingMapping, which carries the window, the
 * database and the chosen row. RetrieveLookups is held by reference and keeps its answers from one
 * booking to the next, so it must outlive the mappings that use it.
 */
#include "travel/import/retrieve/BookingMapping.h"

#include "core/lookups/TravelLookups.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "travel/import/retrieve/AmadeusBooking.h"
#include "travel/import/retrieve/GalileoBooking.h"
#include "travel/import/retrieve/SabreBooking.h"
#include "travel/import/retrieve/WorldspanBooking.h"

namespace tarvik::travel::import::retrieve {

qint64 ChosenUpload::uploadNumber() const {
    return qint64(core::leadingNumber(uploadNo));
}

std::pair<QString, QString> RetrieveLookups::supplier(const platform::Db &db) {
    // A File table without a row is remembered as a pair of empty strings, so the query is not run
    // again for each booking.
    if (!bspSupplier) {
        const auto row = db.row(QStringLiteral("SELECT PRTYCODE, PRTYNAME FROM File"));
        bspSupplier = row ? std::pair{stagedText(row->at(0)), stagedText(row->at(1))}
                          : std::pair<QString, QString>{};
    }
    return *bspSupplier;
}

QString RetrieveLookups::gdsUser(const platform::Db &db, const QString &system,
                                 const QString &sign) {
    // The line break keeps system and sign apart: without it "AB" with "C" and "A" with "BC" would
    // share one entry.
    const QString key = system + QLatin1Char('\n') + sign;
    const auto found = gdsUsers.constFind(key);
    if (found != gdsUsers.constEnd())
        return *found;
    const QString user = core::GetGdsUser(db, system, sign);
    gdsUsers.insert(key, user);
    return user;
}

void BookingMapping::noteFare(int ticketRow, bool staged) {
    if (staged)
        ticketsWithoutFare.erase(ticketRow);
    else
        ticketsWithoutFare.insert(ticketRow);
}

// The pointer leads into a static map and stays valid after the call. MIR has an empty prepare,
// which the caller must test for, since calling an empty std::function throws.
const BookingMapper *bookingMapper(const QString &code) {
    static const std::map<QString, BookingMapper> mappers{
        {QStringLiteral("MIR"), {mapGalileoBooking, {}}},
        {QStringLiteral("AIR"), {mapAmadeusBooking, prepareAmadeusBooking}},
        {QStringLiteral("PRT"), {mapWorldspanBooking, prepareWorldspanBooking}},
        {QStringLiteral("FIL"), {mapSabreBooking, prepareSabreBooking}},
    };
    const auto found = mappers.find(code.trimmed().toUpper());
    return found == mappers.end() ? nullptr : &found->second;
}

QString dayMonthDate(const QString &staged, const QString &yearId, const QDate &computerDate) {
    const QString text = staged.trimmed();
    if (text.size() < 5)
        return {};
    const QString day = text.left(2);
    const QString month = text.mid(2, 3);
    int monthNo = 0;
    for (int m = 1; m <= 12 && monthNo == 0; ++m)
        if (platform::dates::monthAbbrev(m).compare(month, Qt::CaseInsensitive) == 0)
            monthNo = m;
    bool dayOk = false;
    const int dayNo = day.toInt(&dayOk);
    bool yearOk = false;
    int year = yearId.toInt(&yearOk);
    if (monthNo == 0 || !dayOk || !yearOk || !QDate(year, monthNo, 1).isValid())
        return {};
    // Only months are compared. With year 2024 and a computer date of 10 April 2024, 15MAR becomes
    // 15/MAR/2025, while 05APR stays in 2024.
    if (QDate(year, monthNo, 1) < QDate(computerDate.year(), computerDate.month(), 1))
        ++year;
    // The day is checked once the year is settled, because 29FEB exists in 2024 but not in 2025.
    if (!QDate(year, monthNo, dayNo).isValid())
        return {};
    return day + QLatin1Char('/') + month + QLatin1Char('/') + QString::number(year);
}

int nextFilledRow(int row, std::initializer_list<core::STDGRID *> grids, int threshold) {
    ++row;
    // With the default threshold, leaving row 7 gives row 8 and one more row in each grid,
    // whatever size the grid has by then.
    if (row > threshold)
        for (core::STDGRID *grid : grids)
            grid->cells().setRows(grid->Rows() + 1);
    return row;
}

void ensureRow(core::STDGRID &grid, int row) {
    if (row >= grid.Rows())
        grid.cells().setRows(row + 1);
}

QString stagedText(const QVariant &value) {
    return value.isNull() ? QString() : platform::toText(value);
}

bool isStaged(const QVariant &value) {
    return !stagedText(value).trimmed().isEmpty();
}

platform::Money stagedAmount(const QVariant &value) {
    return core::leadingAmount(stagedText(value).trimmed());
}

PassengerName splitPassengerName(const QString &name) {
    PassengerName out;
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    out.last = slash < 0 ? QString() : name.left(slash);
    out.first = slash < 0 ? name : name.mid(slash + 1);
    const qsizetype star = name.indexOf(QLatin1Char('*'));
    if (star >= 0) {
        out.title = name.mid(star + 1);
        // SMITH/JOHN*MR first gives JOHN*MR; the title's two characters and the star are cut to
        // leave JOHN. The qMin covers a star that stands before the slash.
        out.first.chop(qMin(out.first.size(), out.title.size() + 1));
    }
    return out;
}

} // namespace tarvik::travel::import::retrieve
