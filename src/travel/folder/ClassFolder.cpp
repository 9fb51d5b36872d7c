/*
 * Holds the air segments in parallel lists and fills the segment grid from the same rows. count()
 * looks at FolderId alone, so all the lists must grow and shrink together: append adds one item to
 * each, and RemoveItem takes one from each by way of lists(). While filling, each segment goes to
 * the grid first and then to the store, and its grid row keeps the store position that ties the
 * two together.
 */
#include "travel/folder/ClassFolder.h"

#include "platform/Dates.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderRecord.h"
#include "travel/folder/FolderStore.h"

namespace tarvik::travel::folder {

// A field added to the class must be added here and in append, or its items drift away from the
// other lists after the first removal.
std::vector<QVariantList *> ClassFolder::lists() {
    return {&FolderId, &AirName,   &CollNo,    &Flight,   &Class,     &Seats,   &Status,
            &AirDate,  &DepCity,   &ArrCity,   &OpenSeg,  &DepTime,   &ArrTime, &S,
            &PnrNo,    &FareBasis, &DepTerm,   &ChkIn,    &BookedVia, &ArrDate, &ArrTerm,
            &FltTime,  &BaggAllow, &MealsInfo, &SeatInfo, &SlNo};
}

void ClassFolder::RemoveItem(int position) {
    if (position < 1 || position > count())
        return;
    for (QVariantList *list : lists())
        list->removeAt(position - 1);
}

void ClassFolder::clear() {
    // Works from the end, so no removal has to shift later items. The loop ends because each pass
    // shortens FolderId, which count() reads.
    while (count() > 0)
        RemoveItem(count());
}

void ClassFolder::append(const platform::RowValues &segment) {
    const auto value = [&](const char *column) {
        return QVariant(rowText(segment, QString::fromLatin1(column)));
    };
    // Must run before FolderId grows: count() is still the old size here, so the first segment
    // gets 1. One line later the same expression would give 2.
    CollNo << count() + 1;
    FolderId << value("FOLDERNO");
    AirName << value("AIRNAME");
    Flight << value("FLIGHT");
    Class << value("CLASS");
    Seats << value("SEATS");
    Status << value("STATUS");
    // The two dates pass through parseDisplay, while the other columns are stored as the text they
    // came in.
    AirDate << QVariant(platform::dates::parseDisplay(rowText(segment, QStringLiteral("AIRDATE"))));
    DepCity << value("DEPCITY");
    ArrCity << value("ARRCITY");
    OpenSeg << value("OPENSEG");
    DepTime << value("DEPTIME");
    ArrTime << value("ARRTIME");
    S << value("S");
    PnrNo << value("PNRNO");
    FareBasis << value("FAREBASIS");
    DepTerm << value("DEPTERM");
    ChkIn << value("CHKIN");
    BookedVia << value("BOOKEDVIA");
    ArrDate << QVariant(platform::dates::parseDisplay(rowText(segment, QStringLiteral("ARRDATE"))));
    ArrTerm << value("ARRTERM");
    FltTime << value("FLTTIME");
    BaggAllow << value("BAGGALLOW");
    MealsInfo << value("MEALSINFO");
    SeatInfo << value("SEATINFO");
    SlNo << value("SLNO");
}

bool ClassFolder::fnFillCollection(const std::vector<platform::RowValues> &segments,
                                   core::STDGRID &GrdAirSeg, int firstRow) {
    int row = firstRow;
    for (const platform::RowValues &segment : segments) {
        GrdAirSeg.AddOptional(row);
        // Every mapped column but the store position, which is the item's place in the store.
        for (const FolderColumn &c : folderTable(FolderTable::AirSegDetails).columns) {
            // A negative gridColumn marks a table column with no place in the grid.
            if (c.gridColumn >= 0)
                GrdAirSeg.setGrd(row, c.gridColumn, rowText(segment, QString::fromLatin1(c.name)));
        }
        GrdAirSeg.setGrd(row, segCol::Status, rowText(segment, QStringLiteral("STATUS")));
        // Taken before append, so it is the place the segment is about to get: with three segments
        // stored, the row is given 4.
        GrdAirSeg.setGrd(row, segCol::StorePosition, QString::number(count() + 1));
        append(segment);
        ++row;
        if (row > 8)
            GrdAirSeg.AddOptional(GrdAirSeg.Rows());
    }
    return !segments.empty();
}

bool ClassFolder::fnFillCollection(const platform::Db &db, const QString &FolderNumber,
                                   core::STDGRID &GrdAirSeg) {
    return fnFillCollection(loadFolderTable(db, FolderNumber, FolderTable::AirSegDetails),
                            GrdAirSeg);
}

// Pads to at least four digits and cuts nothing: 5 gives "0005" and 12345 stays "12345". Text such
// as "09:30" fails the conversion and, like a negative number, is returned as it came, blanks
// included.
QString ClassFolder::FormatTime(const QVariant &value) {
    const QString text = platform::toText(value).trimmed();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < 0)
        return platform::toText(value);
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

} // namespace tarvik::travel::folder
