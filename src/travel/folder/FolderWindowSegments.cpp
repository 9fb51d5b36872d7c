// The folder window's air segments: the segment frame over GrdAirSeg and the store ClassFol
// behind it. Column 10 of every filled row names the row's own store item; each save and delete
// below keeps it so.
#include "travel/folder/FolderWindow.h"

#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/folder/PricingLines.h"

namespace tarvik::travel::folder {

namespace {

// The departure date as the grid shows it: a date in the program's form, other text unchanged.
QString formattedDate(const QString &text) {
    const QDate date = platform::dates::parseDisplay(text.trimmed());
    return date.isValid() ? platform::dates::toDisplay(date) : text;
}

// The same display form for values from the store. A value that isn't a date is shown as plain
// text.
QString dateText(const QVariant &value) {
    const QDate date = value.toDate();
    return date.isValid() ? platform::dates::toDisplay(date) : platform::toText(value);
}

// A frame box, the store list it fills and the grid column it is written to.
struct SegmentBox {
    const char *box;
    const char *column; // AirSegDetails column the store keeps it under
    int gridColumn;
};

// This table drives clearing and saving, for both the store item and the grid row. SelectDetails()
// doesn't use it, so a box added here needs its own line there to be filled when a segment is
// opened.
const SegmentBox kSegmentBoxes[] = {
    {"txtAirLine", "AIRNAME", segCol::Airline},
    {"txtFlightNo", "FLIGHT", segCol::Flight},
    {"txtClass", "CLASS", segCol::Class},
    {"txtSeats", "SEATS", segCol::Seats},
    {"txtAirSegStatus", "STATUS", segCol::StatusCode},
    {"DtpAirSegDate", "AIRDATE", segCol::Date},
    {"txtDepCity", "DEPCITY", segCol::From},
    {"txtArrCity", "ARRCITY", segCol::To},
    {"chkOpening", "OPENSEG", segCol::OpenSeg},
    {"txtDepTime", "DEPTIME", segCol::Dep},
    {"txtArrTime", "ARRTIME", segCol::Arr},
    {"txtPNRNo", "PNRNO", segCol::Pnr},
    {"txtFareBasis", "FAREBASIS", segCol::FareBasis},
    {"txtDepTerm", "DEPTERM", segCol::DepTerm},
    {"txtChkIn", "CHKIN", segCol::ChkIn},
    {"txtBookedVia", "BOOKEDVIA", segCol::BookedVia},
    {"DtpArrDate", "ARRDATE", segCol::ArrDate},
    {"txts", "S", segCol::S},
    {"txtArrTerm", "ARRTERM", segCol::ArrTerm},
    {"txtFltTime", "FLTTIME", segCol::FltTime},
    {"txtBaggAllow", "BAGGALLOW", segCol::BaggAllow},
    {"txtMealInfo", "MEALSINFO", segCol::MealsInfo},
    {"txtSeatInfo", "SEATINFO", segCol::SeatInfo},
};

// Boxes that keep their text when the frame is cleared: the next new segment may reuse them.
const QStringList kKeptByClearing = {QStringLiteral("txtSlno"),       QStringLiteral("txtMealInfo"),
                                     QStringLiteral("txtSeatInfo"),   QStringLiteral("chkOpening"),
                                     QStringLiteral("DtpAirSegDate"), QStringLiteral("DtpArrDate")};

const QString kSabre = QStringLiteral("SABRE");

const QString kCityList =
    QStringLiteral("SELECT CITYNAME, CITYID, CITYCODE, CITYCODE FROM CityCodes");
const QString kCityHeading = QStringLiteral("<City Name                                        "
                                            "                 "
                                            "|<CityId                               |");

} // namespace

// The list is built on the first call and then shared. The two names added at the end carry the
// serial number and the store position of the segment being edited, which the save handles apart
// from the table.
const QStringList &FolderWindow::segmentFrameBoxes() {
    static const QStringList boxes = [] {
        QStringList names;
        for (const SegmentBox &b : kSegmentBoxes)
            names << QString::fromLatin1(b.box);
        names << QStringLiteral("txtSlno") << QStringLiteral("txtCollCount");
        return names;
    }();
    return boxes;
}

void FolderWindow::segmentBoxEdited(const QString &name) {
    if (name == QLatin1String("txts"))
        txts_Change();
}

void FolderWindow::ClearAirSegment() {
    // Emptying txtCollCount is what turns the next save into a new segment, because the save reads
    // 0 from it. The date boxes are skipped here and get the working date below, so they hold a
    // valid date from the start.
    for (const QString &name : segmentFrameBoxes())
        if (!kKeptByClearing.contains(name))
            setBox(name, {});
    const QString today = platform::dates::toDisplay(context_.workingDate);
    setBox(QStringLiteral("DtpAirSegDate"), today);
    setBox(QStringLiteral("DtpArrDate"), today);
}

void FolderWindow::cmdAirSegAdd_Click() {
    frmAirSegmentVisible_ = true;
    iKeyPress = 0;
    ClearAirSegment();
    emit stateChanged();
    if (isInputEnabled(QStringLiteral("txtAirLine")))
        emit focusRequested(QStringLiteral("txtAirLine"));
}

void FolderWindow::cmdFrmCancel_Click() {
    frmAirSegmentVisible_ = false;
    ClearAirSegment();
    emit stateChanged();
}

// Fills the frame from one store item. The position counts from 1 and the lists from 0, so
// position 3 reads index 2. A position outside the store leaves the frame untouched.
void FolderWindow::SelectDetails(int position, int serial) {
    if (position < 1 || position > ClassFol.count())
        return;
    const int i = position - 1;
    const ClassFolder &s = ClassFol;
    const auto item = [](const QVariantList &list, int at) {
        return platform::toText(list.at(at));
    };
    // In the order of the lists: the day-change code comes after the arrival date and sets it
    // again from the departure date.
    setBox(QStringLiteral("txtAirLine"), item(s.AirName, i));
    setBox(QStringLiteral("txtFlightNo"), item(s.Flight, i));
    setBox(QStringLiteral("txtClass"), item(s.Class, i));
    setBox(QStringLiteral("txtSeats"), item(s.Seats, i));
    setBox(QStringLiteral("txtAirSegStatus"), item(s.Status, i));
    setBox(QStringLiteral("DtpAirSegDate"), dateText(s.AirDate.at(i)));
    setBox(QStringLiteral("txtDepCity"), item(s.DepCity, i));
    setBox(QStringLiteral("txtArrCity"), item(s.ArrCity, i));
    setBox(QStringLiteral("chkOpening"), QString::number(core::leadingWhole(item(s.OpenSeg, i))));
    setBox(QStringLiteral("txtDepTime"), ClassFolder::FormatTime(s.DepTime.at(i)));
    setBox(QStringLiteral("txtArrTime"), ClassFolder::FormatTime(s.ArrTime.at(i)));
    setBox(QStringLiteral("txtPNRNo"), item(s.PnrNo, i));
    setBox(QStringLiteral("txtFareBasis"), item(s.FareBasis, i));
    setBox(QStringLiteral("txtDepTerm"), item(s.DepTerm, i));
    setBox(QStringLiteral("txtChkIn"), ClassFolder::FormatTime(s.ChkIn.at(i)));
    setBox(QStringLiteral("txtBookedVia"), item(s.BookedVia, i));
    setBox(QStringLiteral("DtpArrDate"), dateText(s.ArrDate.at(i)));
    setBox(QStringLiteral("txts"), item(s.S, i));
    setBox(QStringLiteral("txtArrTerm"), item(s.ArrTerm, i));
    setBox(QStringLiteral("txtFltTime"), item(s.FltTime, i));
    setBox(QStringLiteral("txtBaggAllow"), item(s.BaggAllow, i));
    setBox(QStringLiteral("txtMealInfo"), item(s.MealsInfo, i));
    setBox(QStringLiteral("txtSeatInfo"), item(s.SeatInfo, i));
    // Remembers which store item is being edited. cmdAirSegSave_Click() replaces that item and
    // looks for the grid row with the same position.
    setBox(QStringLiteral("txtCollCount"), QString::number(position));
    setBox(QStringLiteral("txtSlno"), QString::number(serial));
    frmAirSegmentVisible_ = true;
    emit stateChanged();
}

void FolderWindow::GrdAirSeg_DblClick() {
    const int row = GrdAirSeg.Row();
    // Zero marks a row without a store item, and a double click there does nothing. The grid row
    // number is handed on as the serial.
    const qint64 position = core::leadingWhole(GrdAirSeg.Grd(row, segCol::StorePosition));
    if (position != 0)
        SelectDetails(int(position), row);
}

// Saves the frame as a store item and a grid row. An edit is a removal followed by an append, so
// the edited item changes its position and the positions in the grid have to be put right
// afterwards.
void FolderWindow::cmdAirSegSave_Click() {
    if (frmAirSegmentVisible_) {
        // Both dates must be readable before anything is changed. The first bad one is reported,
        // gets the focus if its box is enabled, and ends the save with store and grid as they
        // were.
        for (const auto &[name, message] : {std::pair{QStringLiteral("DtpAirSegDate"), 7},
                                            std::pair{QStringLiteral("DtpArrDate"), 8}}) {
            if (platform::dates::parseDisplay(box(name).trimmed()).isValid())
                continue;
            showMessage(message);
            if (isInputEnabled(name))
                emit focusRequested(name);
            return;
        }
    }
    // Zero means a new segment, and a positive number is the store position of the item being
    // replaced.
    const int edited = int(core::leadingWhole(box(QStringLiteral("txtCollCount"))));
    if (edited > 0)
        ClassFol.RemoveItem(edited);

    qint64 serial = core::leadingWhole(box(QStringLiteral("txtSlno")));
    // Without a serial number the segment gets one more than the number of rows that have a
    // flight: three such rows give 4.
    if (serial <= 0) {
        serial = 1;
        for (int r = 1; r < GrdAirSeg.Rows(); ++r)
            serial += GrdAirSeg.Grd(r, segCol::Flight).isEmpty() ? 0 : 1;
    }
    const QString departure = formattedDate(box(QStringLiteral("DtpAirSegDate")));
    platform::RowValues segment;
    segment.set(QStringLiteral("FOLDERNO"), box(QStringLiteral("txtFolder")));
    // The check box's value is a number, 0 while it was never ticked.
    const auto boxValue = [this](const SegmentBox &b) {
        const QString name = QString::fromLatin1(b.box);
        return name == QLatin1String("chkOpening") ? QString::number(core::leadingWhole(box(name)))
                                                   : box(name);
    };
    for (const SegmentBox &b : kSegmentBoxes)
        segment.set(QString::fromLatin1(b.column), boxValue(b));
    // Replaces the raw box text that the loop stored under the same column, so store and grid both
    // hold the date in display form.
    segment.set(QStringLiteral("AIRDATE"), departure);
    segment.set(QStringLiteral("SLNO"), QString::number(serial));
    ClassFol.append(segment);

    // The edited segment's own row; a new one takes the first row without a store item.
    int target = -1;
    for (int r = 1; r < GrdAirSeg.Rows() && target < 0; ++r) {
        // The search relies on the positions as they were before the removal. The renumbering
        // below must therefore stay after it, or an edit could pick another segment's row.
        const qint64 position = core::leadingWhole(GrdAirSeg.Grd(r, segCol::StorePosition));
        if (edited > 0 ? position == edited : position == 0)
            target = r;
    }
    // No row matched, so the segment goes below the last row that has an airline, or into row 1
    // when there is none.
    if (target < 0) {
        int lastFilled = 0;
        for (int r = 1; r < GrdAirSeg.Rows(); ++r)
            if (!GrdAirSeg.Grd(r, segCol::Airline).isEmpty())
                lastFilled = r;
        target = lastFilled + 1;
        GrdAirSeg.AddOptional(target);
    }
    for (const SegmentBox &b : kSegmentBoxes)
        GrdAirSeg.setGrd(target, b.gridColumn, boxValue(b));
    GrdAirSeg.setGrd(target, segCol::Date, departure);
    // The status text is written to a second column besides the StatusCode column filled by the
    // table.
    GrdAirSeg.setGrd(target, segCol::Status, box(QStringLiteral("txtAirSegStatus")));
    GrdAirSeg.setGrd(target, segCol::Slno, QString::number(serial));
    // With four items and item 2 edited, the rows at 3 and 4 become 2 and 3, and the edited row
    // takes 4, the new end of the store. The target row is skipped because it gets its position
    // separately.
    if (edited > 0) {
        // The edited item went to the end of the store: the items after it moved down one.
        for (int r = 1; r < GrdAirSeg.Rows(); ++r) {
            const qint64 position = core::leadingWhole(GrdAirSeg.Grd(r, segCol::StorePosition));
            if (r != target && position > edited)
                GrdAirSeg.setGrd(r, segCol::StorePosition, QString::number(position - 1));
        }
    }
    GrdAirSeg.setGrd(target, segCol::StorePosition, QString::number(ClassFol.count()));
    frmAirSegmentVisible_ = false;
    // Cleared only now, because the boxes are read right up to the last grid writes.
    ClearAirSegment();
    emit stateChanged();
}

void FolderWindow::cmdAirSegDelete_Click() {
    const int row = GrdAirSeg.Row();
    const qint64 position = core::leadingWhole(GrdAirSeg.Grd(row, segCol::StorePosition));
    // The heading row and rows without a store item can't be deleted.
    if (position == 0 || row < 1 || row >= GrdAirSeg.Rows())
        return;
    if (!platform::Messages::yes(core::messageText(context_.system, 6, context_.languageId),
                                 core::programTitle()))
        return;
    ClassFol.RemoveItem(int(position));
    // A blank row is added at the bottom for the one taken out, so the grid keeps its number of
    // rows.
    GrdAirSeg.cells().removeRowAt(row);
    GrdAirSeg.cells().appendRow();
    for (int r = 1; r < GrdAirSeg.Rows(); ++r) {
        // Rows behind the deleted item follow the store down by one: after deleting item 2,
        // position 3 becomes 2 and 4 becomes 3. Otherwise a double click or a save would reach the
        // wrong item.
        const qint64 p = core::leadingWhole(GrdAirSeg.Grd(r, segCol::StorePosition));
        if (p > position)
            GrdAirSeg.setGrd(r, segCol::StorePosition, QString::number(p - 1));
    }
    emit stateChanged();
}

// Works out the arrival date from the departure date and the day-change code. With SABRE in
// txtUploadGDS the arrival date is left as it stands.
void FolderWindow::txts_Change() {
    if (box(QStringLiteral("txtUploadGDS")).trimmed() == kSabre)
        return;
    const QDate departure =
        platform::dates::parseDisplay(box(QStringLiteral("DtpAirSegDate")).trimmed());
    if (!departure.isValid())
        return;
    // Code 1 is the day before departure, 2 the same day, 3 the next day and 4 two days later, so
    // a departure on 31 March with code 3 arrives on 1 April. Other codes leave the arrival date
    // alone.
    static const QHash<qint64, int> kDays = {{1, -1}, {2, 0}, {3, 1}, {4, 2}};
    const auto days = kDays.constFind(core::leadingWhole(box(QStringLiteral("txts"))));
    if (days == kDays.constEnd())
        return;
    setBox(QStringLiteral("DtpArrDate"), platform::dates::toDisplay(departure.addDays(*days)));
}

void FolderWindow::txtAirLine_LostFocus() {
    // An airline box left empty passes the focus to its lookup button, but only while the frame is
    // shown, so a hidden frame can't draw the focus.
    if (frmAirSegmentVisible_ && box(QStringLiteral("txtAirLine")).isEmpty())
        emit focusRequested(QStringLiteral("BtnH2Airine"));
}

void FolderWindow::txtDepCity_LostFocus() {
    if (frmAirSegmentVisible_ && box(QStringLiteral("txtDepCity")).isEmpty())
        emit focusRequested(QStringLiteral("BtnH2DepCity"));
}

void FolderWindow::txtArrCity_LostFocus() {
    // Here the condition is a filled departure city instead of a visible frame. In a cleared frame
    // both cities are empty, so the focus isn't moved.
    if (box(QStringLiteral("txtArrCity")).isEmpty() &&
        !box(QStringLiteral("txtDepCity")).trimmed().isEmpty())
        emit focusRequested(QStringLiteral("BtnH2ArrCity"));
}

FolderLookup FolderWindow::airlineLookup() const {
    return {QStringLiteral("SELECT AIRNAME, AIRID, AIRWAYSCODE, AIRWAYSCODE FROM AirwaysMaster"),
            QStringLiteral("<Airways Name                                     "
                           "                    "
                           "|<Id                               |"),
            QStringLiteral("SelectAirLine")};
}

FolderLookup FolderWindow::depCityLookup() const {
    // Both city lookups share one query and heading and differ only in the return key, which tells
    // the two choices apart.
    return {kCityList, kCityHeading, QStringLiteral("SelectDepCity")};
}

FolderLookup FolderWindow::arrCityLookup() const {
    return {kCityList, kCityHeading, QStringLiteral("SelectArrCity")};
}

// Only the two city columns have a tooltip, and other or empty cells give empty text without a
// lookup. City names come from the same references the pricing uses, so they are kept until the
// folder number changes or the references are dropped.
std::optional<QString> FolderWindow::GrdAirSeg_ToolTip(int row, int col) {
    const QString code = GrdAirSeg.Grd(row, col);
    if ((col != segCol::From && col != segCol::To) || code.isEmpty())
        return QString();
    return pricingReferences().cityName(code);
}

} // namespace tarvik::travel::folder
