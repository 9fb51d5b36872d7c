#pragma once

#include "core/grid/STDGRID.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "travel/folder/FolderWindow.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace tarvik::travel::folder {

// The hotel grid's columns beyond those FolderColumns.h names.
namespace hotelItemCol {
inline constexpr int Supplier = 0, HotelName = 1, Rooms = 2, Type = 3, DateIn = 4, DateOut = 5,
                     Nights = 6, Status = 7, Payable = 8, Voucher = 9, SupplierCode = 10,
                     HotelId = 21, City = 23, CityCode = 24, Currency = 25, AmountLc = 26, Pax = 27,
                     PayMode = 28, RoomDesc = 29, ConfirmationNo = 30, GeneralInfo = 31,
                     Address = 32, Phone = 33, Fax = 34, RateDesc = 35, CancelPolicy = 36,
                     Kind = 37, ExRate = 38, ProjectId = 39, ProjectName = 40, SellTotal = 41,
                     Guest = 42, NotesPrinted = 43, NotesNotPrinted = 44, CommOn = 45,
                     AmountHc = 46;
}
// The per-night grid grdHotel1 of the hotel frame.
namespace nightCol {
inline constexpr int Date = 0, Rooms = 1, Rate = 2, TotalFc = 3, TotalPayable = 4, Sell = 5,
                     ContractSell = 6;
}
// flxHotelZoom, the store of every inventory item's nights.
namespace storeCol {
inline constexpr int MapRow = 0, FolderNo = 1, ItemNo = 2, Date = 3, Rooms = 4, Rate = 5,
                     TotalFc = 6, TotalLc = 7, TotalPay = 8, Kind = 9, SellTemp = 10;
}

// One rate line of a hotel contract (HOTE102 joined to HOTE103).
struct ContractRate {
    QDate from, to;
    QString type;
    QString currency;
    platform::Money exRate, pfc, sell;
};

// The rate lines of one hotel, supplier and project, read once and picked per night in memory.
class HotelContractRates {
public:
    static HotelContractRates load(const platform::Db &db, const QString &hotelId, qint64 supplier,
                                   const QString &projectId);
    // The first line (contract, then line order) of the room type whose dates hold the night.
    std::optional<ContractRate> forNight(const QString &roomType, const QDate &night) const;

private:
    std::vector<ContractRate> lines_;
};

// HotelItems: the hotel tab of the folder window without widgets: the grid GrdHotel on its
// STDGRID (editors, key filters, the Enter path, the date picker dtpHotel and the status list
// cmbHotelStatus), the hotel frame FrmHotel with its per-night grid grdHotel1, and the opening of
// an item by its kind. The frame's boxes are the window's boxes (txtSupp, dtpFrm, txtNo ...);
// their change rules run from the window's boxChanged. One per window:
//
//     HotelItems &hotel = HotelItems::of(window);
//     hotel.cmdInventory_Click();                  // the frame over the current row
//     window.setBox("dtpTo", "13/Jan/2008");        // one night per row, priced by the contract
//     hotel.cmdHSave();                            // the item and its nights into the window
class HotelItems : public QObject {
    Q_OBJECT
public:
    explicit HotelItems(FolderWindow &window);
    ~HotelItems() override;
    static HotelItems &of(FolderWindow &window);

    FolderWindow &window() { return window_; }

    // ---- The hotel grid ----
    // The date picker and status list over GrdHotel's columns 4, 5 and 7.
    struct CellPicker {
        bool visible = false;
        QString text; // dtpHotel: the date as "dd/MMM/yyyy" or as typed; cmbHotelStatus: its text
    };
    const CellPicker &dtpHotel() const { return dtpHotel_; }
    const CellPicker &cmbHotelStatus() const { return cmbHotelStatus_; }
    // The picker's date, or a date typed into it ("20/12/2026", or a day alone of the cell's
    // month), read when the cell is left.
    void setDtpHotel(const QString &dateText) { dtpHotel_.text = dateText; }
    // Esc in the date picker or the status list: the cell as it was when entered, the picker
    // closed and the keyboard back on the grid; the folder stays as it was.
    void cancelPicker();
    // The status list's text changed: written into column 7 at once.
    void cmbHotelStatus_Change(const QString &text);
    // Enter, Left and Right in the date picker or the status list.
    void pickerKey(int key);
    // Scrolling a grid leaves its picker's cell: the value is written and the picker hidden.
    void gridScrolled();
    // Copies the editor's non-empty text into the current cell and rebuilds the pricing.
    Q_INVOKABLE void txtGrdhotel_Change();
    // Opens the current row by its kind: "CRS" the reservation dialog, "Inventory" the frame;
    // false for a row of neither kind, whose editor stays open.
    Q_INVOKABLE bool txtGrdHotel_DblClick();
    // A click on a row of an invoiced (or later) folder opens it at once.
    void GrdHotel_Click();
    // The buttons of the hotel tab: each opens its dialog for a row of its kind or none.
    void cmdCRS_Click();
    Q_INVOKABLE void cmdInventory_Click();
    // A payable without a supplier on some row.
    bool FoundHotelError() const;
    // The supplier column takes no typing: only its pick list fills it.
    bool refusesTyping() const;

    // ---- The hotel frame ----
    bool frameVisible() const { return frameVisible_; }
    QString tag(const QString &box) const { return tags_.value(box); }
    void setTag(const QString &box, const QString &value);
    core::STDGRID grdHotel1;
    // dtpGrdH, the date picker over the per-night grid's column 0.
    const CellPicker &dtpGrdH() const { return dtpGrdH_; }
    void setDtpGrdH(const QString &dateText) { dtpGrdH_.text = dateText; }
    Q_INVOKABLE void grdHotel1_LeaveCell();
    // The night's totals on the current per-night row and the frame's totals.
    void findTotal();
    void findTotal(int row);
    // Currency and rate from the contract of the hotel and supplier ("GBP" at 1 without one).
    void selRecords();
    // The item into the current hotel row and its nights into the store.
    void cmdHSave();
    void cmdHCancel();
    int itemRow() const { return itemRow_; }

    // The pick lists of the grid's supplier button and the frame's buttons, by button name
    // (BtnH2Hotel, cmdSupp1, cmdHotel, cmdRoom, cmdCurr, cmdPro).
    static FolderLookup lookup(const QString &button);
    // What opens a pick list; the grid's supplier button goes through it.
    std::function<void(const FolderLookup &)> openLookup;

signals:
    // The reservation dialog is to open over this grid row (fromDoubleClick: the row's dates
    // are taken as they are).
    void reservationRequested(int row, bool fromDoubleClick);
    void frameShownChanged(bool shown);
    void tagChanged(const QString &box, const QString &value);
    void pickersChanged();
    void focusRequested(const QString &control);

private:
    void setUpGrid();
    void setUpNightGrid();
    void boxChanged(const QString &name);
    void fillNights();
    void openFrame(int row);
    void showFrame(bool shown);
    void clearNightGrid(int rows);
    bool refundModeR() const;
    bool inventoryOrNone(int row) const;
    QDate workingDate() const;
    const HotelContractRates &contractRates();
    std::optional<platform::Money> markup();

    FolderWindow &window_;
    CellPicker dtpHotel_, cmbHotelStatus_, dtpGrdH_;
    QString pickerCellEntered_; // the date or status cell's text when its picker came over it
    QHash<QString, QString> tags_;
    bool frameVisible_ = false;
    int itemRow_ = 1;
    int fillingNights_ = 0;
    std::tuple<QString, qint64, QString> ratesKey_;
    std::optional<HotelContractRates> rates_;
    std::map<std::tuple<QString, qint64, QString>, std::optional<platform::Money>> markups_;
};

// The hotel reservation dialog FHotelCRS without widgets: its fields by their given names, the
// Tags of the boxes that carry codes, and the rules of its amounts, dates and vendor.
//
//     HotelReservation r(window, db);
//     r.open(row, false);           // the fields from the hotel row
//     r.setField("txtLC", "50"); r.txtLC_LostFocus();   // "Amount in HC" at the rate
//     r.cmdSave_Click();            // the fields into the row, kind "CRS"
class HotelReservation : public QObject {
    Q_OBJECT
public:
    HotelReservation(FolderWindow &window, QObject *parent = nullptr);

    QString field(const QString &name) const { return fields_.value(name); }
    // Sets a field and runs its change rule (dates, nights, HC, vendor code).
    void setField(const QString &name, const QString &text);
    QString tag(const QString &name) const { return tags_.value(name); }
    void setTag(const QString &name, const QString &value);
    int row() const { return row_; } // txtCRow

    void open(int row, bool fromDoubleClick);
    bool isInputEnabled(const QString &control) const;
    // The basis of the supplier's hotel commission row; "Purchase" without one.
    Q_INVOKABLE void SetCommOnFromSupplier(qint64 vllSUPPCODE);
    void CmbCommOn_Click(const QString &basis);
    // Leaving "Amount in LC": the currency's rate again, LC and HC as "00.00".
    void txtLC_LostFocus();
    void recomputePayable();
    // The folder window's Enter flag: reset on activation, raised by the long text boxes.
    void PositionMe();
    void textGotFocus(const QString &control);
    // The fields into the row, then the pricing.
    void cmdSave_Click();

    static const QStringList &fieldNames();
    // The dialog's pick lists by button name (cmdVen, cmdHotel, cmdCity, cmdCurr).
    static FolderLookup lookup(const QString &button);

signals:
    void changed();

private:
    void changedField(const QString &name);
    QDate workingDate() const;

    FolderWindow &window_;
    QHash<QString, QString> fields_;
    QHash<QString, QString> tags_;
    int row_ = 0;
    bool locked_ = false;
    int updating_ = 0;
};

// What the hotel card shows of a hotel and room type.
struct HotelCard {
    QString name, location, star, hotelFacilities, roomFacilities, web;
    QString hotelPicture, roomPicture; // files inside the gallery; "" shows "No Image Found!"
};
// The card of a hotel id and room type; pictures only from files inside the gallery folder.
HotelCard loadHotelCard(const platform::Db &db, const QString &hotelId, const QString &roomType,
                        const QString &hotelName, const QString &galleryFolder);

// Text of an amount with at least two digits before the point ("05.00").
QString twoDigitAmount(const platform::Money &amount);

} // namespace tarvik::travel::folder
