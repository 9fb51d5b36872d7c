#pragma once

#include "core/grid/STDGRID.h"
#include "platform/Db.h"
#include "platform/RowWriter.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace tarvik::travel::folder {

// The air segments of the open folder, every field in its own list; item n of each list belongs
// to segment n. Positions are 1-based, as column 10 of GrdAirSeg names them. The grid is what the
// save writes; the store is what the segment frame shows.
class ClassFolder {
public:
    QVariantList FolderId, AirName, CollNo, Flight, Class, Seats, Status, AirDate, DepCity, ArrCity,
        OpenSeg, DepTime, ArrTime, S, PnrNo, FareBasis, DepTerm, ChkIn, BookedVia, ArrDate, ArrTerm,
        FltTime, BaggAllow, MealsInfo, SeatInfo, SlNo;

    int count() const { return int(FolderId.size()); }
    // Removes item `position` (1-based) of every list; later items move down one place.
    void RemoveItem(int position);
    // Removes the last item until none is left.
    void clear();
    // Appends one segment, given as AirSegDetails columns by name with the window's texts.
    void append(const platform::RowValues &segment);

    // Appends the folder's segments (AirSegDetails rows in SLNO order, as loadFolder gives them)
    // to GrdAirSeg from row firstRow on and to the store; true when there was any. Nothing is
    // emptied first.
    bool fnFillCollection(const std::vector<platform::RowValues> &segments,
                          core::STDGRID &GrdAirSeg, int firstRow = 1);
    bool fnFillCollection(const platform::Db &db, const QString &FolderNumber,
                          core::STDGRID &GrdAirSeg);

    // 930 -> "0930"; an empty or non-numeric value comes back unchanged.
    static QString FormatTime(const QVariant &value);

private:
    std::vector<QVariantList *> lists();
};

} // namespace tarvik::travel::folder
