#pragma once

#include "core/grid/STDGRID.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "travel/folder/ClassFolder.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderRecord.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::travel::folder {

class PricingReferences;
class ServiceGrids;
struct TicketPriceTotals;

// What the window needs of the run-time state; fromRunTime() takes the logged-in user's.
struct FolderWindowContext {
    platform::Db company; // voConData
    platform::Db system;  // voConSystem: users, rights, the message catalogue
    core::YearContext year;
    qint64 userId = 0;                         // viUID
    QString languageId = QStringLiteral("EN"); // vsLID
    QDate workingDate;                         // vdProgramDate
    bool ticketRegister = false;               // vbTICKETREG
    bool extCustomer = false;                  // vbExtCustomer: customers in CQEL0002
    std::function<QDate()> today;              // unset: the clock's
    std::function<QString()> timeNow;          // "hh:mm:ss"; unset: the clock's
    // The rights check of a step; it shows its own refusal. Unset: the user's roles are read and
    // "Permission Denied!" shown on a refusal.
    std::function<bool(const QString &moduleId)> checkRight;

    static FolderWindowContext fromRunTime();
};

// A pick list a button opens: the statement and headings for FInvSubList's Fill_InvList and the
// return row its choice comes back by (form "FFolder" unless said). Shown only with rows.
struct FolderLookup {
    QString sql;
    QString heading;
    QString returnKey;
    bool modal = false;
    int left = 0, top = 0; // twips; 0: beside the control
};

// What the alert editor opens with for a history row (GrdHistory double-click).
struct AlertOpening {
    qint64 messageId = 0;
    QString date, time, action, actionId, details, assigned, status;
};

// The options frame of FDetails: what it shows, and what its OK hands back.
struct FolderOptions {
    bool quotesOnly = false;
    bool quotesOnlyEnabled = true;
    bool ticketDelivered = false;
    QString optionDate; // "" for none
    QString receipt;    // shown only
    QString mcid;
};

// The tab controls of the window, for the selected tab, the captions and the data markers.
enum class FolderTabs { SSTab1, SSFolder, sstBuy, SSItinerary };

// FolderWindow: the folder window's state without widgets. FFolder (forms/) shows it; the
// reservation import and invoicing drive it headless, and tests drive it alone.
//
// State, by the controls' given names:
//   - boxes, date pickers and labels as texts: box("txtFolder"), setBox("txtBookedBy(0)", "ann");
//     dates as "dd/MMM/yyyy" ("DtpDate", "dtpDepDue", "dtpBalDue");
//   - cmbStatus by its list index (status(), setStatus(): the input lock follows every set);
//   - chkItinerary(0..8) and the ten itinerary tabs; markers and selected tab per FolderTabs;
//   - every grid a public core::STDGRID under its name (GrdPass ... flxHotelZoom), its cells
//     (STDGRID::cells()) the model the view shows; column numbers in FolderColumns.h;
//   - the segment store ClassFol and the public variables below.
// Grids are emptied and given their headings by ClearGrid (FolderColumns.h: folderGrid()).
// Later frames add their handlers through the STDGRID hooks of each grid and through the hooks
// of this class (keyboard, documents), never by editing the fill and save rules here.
//
// A save reads the window into a FolderRecord (folderRecord()) and hands it to the store; a load
// fills the window from loadFolder's record (fnSelectFolderDetails).
class FolderWindow : public QObject {
    Q_OBJECT
public:
    explicit FolderWindow(FolderWindowContext context, QObject *parent = nullptr);
    ~FolderWindow() override;

    FolderWindowContext &context() { return context_; }
    // A step's rights check (the context's, else the user's roles); it shows its own refusal.
    bool checkRight(const QString &moduleId) const;

    // ---- Boxes ----
    QString box(const QString &name) const { return boxes_.value(name); }
    void setBox(const QString &name, const QString &text);
    // The texts of a control array: boxArray("txtBookedBy", 1) is box("txtBookedBy(1)").
    static QString arrayName(const QString &name, int index);

    // ---- Status and the input lock ----
    int status() const { return status_; }
    // Sets cmbStatus's list index and runs cmbStatus_Click, also for the index it holds.
    void setStatus(int index);
    // The input lock of the status: Invoiced and later keep only the notes, the address, the
    // customer reference, the segment frame's boxes and the folder search open.
    void cmbStatus_Click();
    bool inputsLocked() const { return inputsLocked_; }
    // Whether an input control (box, list, check box, date picker) takes input now.
    bool isInputEnabled(const QString &control) const;

    // ---- Tabs and itinerary check boxes ----
    bool chkItinerary(int index) const { return itinerary_.at(std::size_t(index)); }
    // Ticks or unticks a check box and runs its Click.
    void setChkItinerary(int index, bool ticked);
    void ChkItinerary_Click(int index);
    bool itineraryTabVisible(int tab) const { return itineraryTabs_.at(std::size_t(tab)); }
    bool itineraryVisible() const; // SSItinerary: some tab visible
    void SelectFirstVisibleItinerary();
    int selectedTab(FolderTabs tabs) const { return selected_.at(std::size_t(tabs)); }
    void selectTab(FolderTabs tabs, int tab);
    bool tabMarked(FolderTabs tabs, int tab) const;
    void markTab(FolderTabs tabs, int tab, bool marked = true);
    QString folderTabCaption() const { return folderTabCaption_; } // SSFolder tab 0

    // ---- Grids ----
    core::STDGRID GrdPass, GrdAirSeg, GrdAirTickets, GrdPricing, GrdHotel, GrdCar, GrdOthers,
        GrdTour, GrdRail, GrdCruise, GrdInsurance, GrdTransfers, GrdHistory, flxHotelZoom;
    core::STDGRID &grid(FolderGrid which);
    const core::STDGRID &grid(FolderGrid which) const;

    // ---- Public variables ----
    ClassFolder ClassFol;
    bool mStoredFolder = false;
    bool mCancelFol = false;
    int mInvoicedLine = 0;
    bool mPackagedBefore = false;
    QString temp; // the source folder of a refund or cancellation copy
    qint64 again = 0;
    QString againYearID;
    QString vsRefundINVDate;
    bool vbAutoSuccess = false;
    bool vbShowMessage = true;
    bool vbFromInvoiceButton = false;
    int Quotesonly = 0;
    int TicketDelivered = 0;
    QDate Optdate = QDate(1900, 1, 1);
    QString MCID;
    QString Receipt;
    QString vsULGDS;
    QString vsULFilename;
    bool FromAlertOpen = false;
    bool isPackagedPrevious = false;
    qint64 vsBSPPRTYCODE = 0;
    QString vsBSPPRTYNAME;
    int iKeyPress = 0;
    bool chkComOnlyEnabled = false; // the ticket frame's chkComOnly(0)
    // Amadeus and Worldspan uploads applied to the window; emptied by SetFolderForm and each save.
    std::vector<StagedUpload> FolderUploadedFiles;
    // Refund mode: txtReCan "R" or "PR", lblReCan "C" for a cancellation, lblStatus shown.
    QString txtReCan;
    QString lblReCan;
    bool lblStatusVisible = false;
    QString lblStatus;
    bool refundMode() const;
    bool partialRefundMode() const;

    // ---- The window's commands ----
    // Empties every grid and gives it its headings; unticks the itinerary check boxes.
    void ClearGrid();
    // A new folder: boxes and grids emptied, the provisional number, the booked-by user, status
    // Open, the flags lowered, the segment store and the applied uploads emptied.
    void SetFolderForm();
    // Fills the window with a stored folder; an unknown number sets nothing and fills no grid.
    // The window's own reloads (after a save, an invoice, a refund copy) come this way.
    void fnSelectFolderDetails(const QString &FolderNo);
    // The right every opening of a stored folder asks, whichever way it comes: the number box,
    // the folder search box, the explorers, the alerts, the reservation import.
    static constexpr const char *OpenFolderRight = "01.12.01";
    // Whether the user may open a stored folder; a refusal has shown "Permission Denied!" and the
    // caller leaves the window as it was.
    bool mayOpenFolders() const { return checkRight(QString::fromLatin1(OpenFolderRight)); }
    // The full save's writing step: true when the folder was written; an error is shown and the
    // window keeps what the user entered.
    bool fnSaveFolderDetails();
    // The document buttons: 7 saves the folder; the others are documentCommand's.
    void cmdDocuments_Click(int Index);
    // Sums the pricing grid into the totals boxes.
    void SelectTotlalPrice();

    // ---- Header ----
    // Typing a user code looks the customer up; its code goes into txtPartyCode.
    void txtPartyUserCode_Change();
    // Every change of the code fills the customer: name, user code, address block; on an open
    // folder the airways charges; runs from setBox.
    void txtPartyCode_Change();
    void FindCustomer();
    // The airways charges of a customer without an ATOL number, into the first free rows of
    // GrdOthers; a charge already there is not added again.
    void CustnoATOLAddOthers(qint64 partyCode);
    // "U": the booked-by user's branch and profit centre; "B": the branch's profit centre.
    void SelDefaultBranch(const QString &source);
    // The city of the arrival point: destination, city information, destination messages.
    void txtArrivalPt_Change();
    // Leaving the arrival point: the destination again; true when the city lookup should open.
    bool txtArrivalPt_LostFocus();
    QString FindCityNameFromID(const QString &cityId) const;
    // "D": the shown branch becomes the booked-by user's default branch. The user's own needs no
    // right; another user's needs "01.12.01.12". False when refused (nothing written).
    bool cmdBook_DefaultBranch();
    // The pick lists of the header and the notes.
    FolderLookup customerLookup() const;      // cmdH2Cust: "SelectCust"
    FolderLookup bookLookup(int index) const; // cmdBook(0), (1), (3)
    FolderLookup cityLookup() const;          // cmdH2Arr: "SelectDest"
    FolderLookup cannedMessageLookup() const; // cmdAlert(2): "SelectCanMes"
    // The return rows of those lists (the chosen row's columns, from the first).
    void SelectCust(const QStringList &row);
    void SelectUsers(const QStringList &row);
    void SelectBranch(const QStringList &row);
    void SelectBusinessarea(const QStringList &row);
    void SelectDest(const QStringList &row);
    void SelectCanMes(const QStringList &row);
    // Whether the business area (lab(77), txtBookedBy(2), cmdBook(3)) is shown.
    bool businessAreaVisible = false;

    // ---- Canned messages ----
    // Each appends its messages (and two line breaks) to txtNotesPrint, except a text the notes
    // already hold: the rebuilds that call them run again and again.
    void DefaultCannedMessage();
    void AirlineCannedMessage(const QString &airlineCode);
    void DestinationCannedMessage(const QString &cityCode);
    void CustGroupCannedMessage(qint64 partyCode) { Q_UNUSED(partyCode); }

    // ---- History and options ----
    // The alert of a history row; none for an empty row or one the program wrote ("System").
    std::optional<AlertOpening> GrdHistory_DblClick(int row) const;
    FolderOptions optionsForDetails() const; // "Options": what FrmHistory shows
    void cmdHisOK(const FolderOptions &options);

    // ---- Window commands ----
    enum class CancelOutcome { Nothing, CloseWindow, EndProgram, NewFolder };
    // Cancel: a new folder asks message 1 (Yes closes); a stored folder or a refund copy
    // becomes a new folder with every input enabled; in launch mode the program ends.
    CancelOutcome BtnCancel_Click();
    // Esc with no cell editor open: on a stored folder with changes not saved, message 1 first
    // (No, the default, keeps the folder and its changes); then as Cancel.
    CancelOutcome escapePressed();
    // What the user has changed since the folder was loaded or saved: the boxes and the grids
    // differ from what they held then.
    bool hasUnsavedChanges() const;
    // Activation: reloads the folder after an invoice of it was saved (vbReloadFolder).
    void Form_Activate();
    // Enter in the folder search box: the folder of that number, when the user may open folders;
    // focus to txtFolder.
    void txtFolderSearch_Enter();
    // Enter in the folder number box: a stored folder of that number is loaded (true) when the
    // user may open folders; a refusal, or a number without a folder (the proposed number of a
    // new one included), leaves the window as it is.
    bool txtFolder_Enter();
    // The help file of F1: Help/<language>/<topic> under the program folder, only for a language
    // of letters and a file that exists; "" otherwise.
    QString helpTopicPath(const QString &programFolder) const;
    bool vbItineraryUnfocused = true;

    // ---- Pricing (FolderWindowPricing.cpp) ----
    // Asks for the pricing rebuild: every rebuild asked for while one keystroke is handled runs
    // once, at the next turn of the event loop. The save runs a rebuild still asked for first.
    void SelectPricingDetails();
    // The rebuild at once: GrdPricing emptied (its row count kept), GenSLNO, the priced lines
    // (PricingLines.h), the airlines' canned messages, the totals. What it reads from the
    // database is kept for the next rebuild until the folder is loaded, saved or emptied.
    void rebuildNow();
    bool pricingRebuildPending() const { return pricingPending_; }
    void dropPricingReferences();
    // Numbers the filled rows of the nine service grids (numberServiceRows).
    void GenSLNO();
    // The type of the passenger a ticket's Pax names ("John Smith" or "Smith/John": first name,
    // then last name); "" when no passenger row has those names.
    QString FindPTypeFromPassGrid(const QString &passenger) const;

    // The pricing grid's editing: txtGrdPricing over the Tax, Other, Comm. and Sell cells and
    // the VAT button cmdVat over the VAT cell of a line that is not a ticket.
    struct PricingEditor {
        bool visible = false; // txtGrdPricing
        QString text;
        bool vatButtonVisible = false; // cmdVat
    };
    const PricingEditor &pricingEditor() const { return pricingEditor_; }
    int pricingRow() const { return pricingRow_; }
    int pricingCol() const { return pricingCol_; }
    // The user moves to a cell: the cell is left, the new one becomes current and is entered.
    void moveToPricingCell(int row, int col);
    Q_INVOKABLE void GrdPricing_EnterCell();
    Q_INVOKABLE void GrdPricing_LeaveCell();
    // Scrolling hides the editor without writing it back.
    void GrdPricing_Scroll();
    // The user's typing: the editor's new text, then its Change.
    void typeIntoPricingEditor(const QString &text);
    // Esc in the editor: the line and the totals as they were when the cell was entered, the
    // editor closed, the cell still current.
    void cancelPricingCell();
    // The typed number goes into the cell and the line and the totals follow.
    Q_INVOKABLE void txtGrdPricing_Change();
    // The character the editor takes (0: refused): none on a line invoiced or refunded.
    int txtGrdPricing_KeyPress(int keyAscii) const;
    // Enter and the arrows move between the editable cells (Qt key codes).
    void txtGrdPricing_KeyDown(int key);
    bool pricingLineLocked(int row) const;
    // The supplier's name over a line; "" over an empty one.
    QString GrdPricing_ToolTip(int row) const;
    // cmdVat's list of tax codes ("SelectTax").
    FolderLookup vatLookup() const;
    // The chosen tax code of "SelectTax" (the chosen row's columns, from the first; the tax
    // number is the last): the line's VAT at its rate, then the Tax cell of the next line.
    Q_INVOKABLE void SelectTax(const QStringList &row);

    // ---- Status, deletion, refund and the document buttons (FolderWindowStatus.cpp) ----
    // What the document buttons open; the view fills these, and one left unset opens nothing.
    struct DocumentWindows {
        std::function<void(const QString &text)> accountPanel;       // status-bar panel 4
        std::function<void(const QString &folderNo)> documents;      // FDoc
        std::function<void(bool customer)> receipts;                 // FAgeIng
        std::function<void()> purchase;                              // FPurchFolder
        std::function<void(const QString &folderNo)> packageInvoice; // FInvPackage
        std::function<bool(const QString &folderNo)> invoice;        // FInvoice: true when open
        std::function<void()> saveInvoice;                           // its save
        std::function<void()> closeInvoice;                          // its Esc
        // FInvPackage opened on the folder with every line ticked and clicked: true when open.
        std::function<bool(const QString &folderNo)> packageCredit;
        std::function<void()> savePackage;                     // its save
        std::function<void()> closePackage;                    // its Esc
        std::function<void(const QDate &proposed)> refundDate; // FDetails' FrmRefundDate
        // FSales as a return of the folder's stock sales bill, taken over: "Refund" or "Cancel",
        // the customer's name and party code, the bill number.
        std::function<void(const QString &selection, const QString &customer,
                           const QString &partyCode, const QString &billNo)>
            salesReturn;
    };
    DocumentWindows documentWindows;
    bool FrmReCanVisible = false; // FrmReCan(0); the ticket grid has FrmReCan(1)
    qint64 mRefundInvoiceNo = 0;
    QString mRefundInvoiceYear;
    // The status text of a stored folder ("None" for an unknown code).
    QString GetFolderStatus(const QString &folderNo) const;
    // Deletes the shown saved folder after asking; true when it was deleted.
    bool BtnDelete_Click();
    // The document buttons 0 to 6 (7 is the save).
    void documentCommand(int Index);
    // 0 partial refund, 1 refund, 2 cancellation: the folder copied into the window.
    void cmdPaRe_Click(int Index);
    // Disables every input but these, until the status list is set again.
    void keepInputsOpen(const QStringList &controls);
    // ---- Air segments (FolderWindowSegments.cpp) ----
    // The segment frame FrmAirSegment: its boxes are window boxes by their names (txtAirLine ...
    // txtSeatInfo, txtSlno, txtCollCount; the dates DtpAirSegDate, DtpArrDate as text). The
    // import fills them and presses Save with the frame hidden: the date checks are the user's.
    bool frmAirSegmentVisible() const { return frmAirSegmentVisible_; }
    void cmdAirSegAdd_Click();
    // Checks the shown frame's dates (messages 7 and 8) and stores the segment in grid and store:
    // an edited one keeps its row, a new one takes the first row without a store position.
    void cmdAirSegSave_Click();
    void cmdFrmCancel_Click();
    // Deletes the segment of GrdAirSeg's current row after message 6; the row count stays.
    void cmdAirSegDelete_Click();
    // Opens the segment of GrdAirSeg's current row; a row without a store position does nothing.
    void GrdAirSeg_DblClick();
    // The frame filled from store item `position`, with `serial` in txtSlno, and shown.
    void SelectDetails(int position, int serial);
    // Empties the boxes that clearing empties (not txtSlno, txtMealInfo, txtSeatInfo) and sets
    // both dates to the working date.
    void ClearAirSegment();
    // The arrival date from the departure date by the day-change code; not for "SABRE" uploads.
    void txts_Change();
    // Leaving an empty airline or city box moves the focus to its lookup button.
    void txtAirLine_LostFocus();
    void txtDepCity_LostFocus();
    void txtArrCity_LostFocus();
    FolderLookup airlineLookup() const; // BtnH2Airine: "SelectAirLine"
    FolderLookup depCityLookup() const; // BtnH2DepCity: "SelectDepCity"
    FolderLookup arrCityLookup() const; // BtnH2ArrCity: "SelectArrCity"
    // The city name over a From or To cell; "" elsewhere; none when the code is unknown (the
    // tooltip then stays as it was).
    std::optional<QString> GrdAirSeg_ToolTip(int row, int col);
    // The boxes of the frame, in the order of its lists; those clearing leaves alone.
    static const QStringList &segmentFrameBoxes();

    // ---- Passengers (FolderWindowPassengers.cpp) ----
    // GrdPass runs on its STDGRID: txtGridPass over the name, telephone, DOB, notes and profile
    // cells, cmbTitle and cmbType over Title and Type, chkGrid over the service flags, BtnHPass
    // beside the profile cell. Its hooks keep the ticket Pax, hotel Guest, insurance Passenger and
    // rail passenger list in step, count the passengers and ask for the pricing rebuild.
    // The key moves of txtGridPass and chkGrid (Qt key codes); true when the key was taken.
    Q_INVOKABLE bool txtGridPass_KeyDown(int key);
    bool chkGrid_KeyDown(int key) { return txtGridPass_KeyDown(key); }
    // The combos move on Enter and the arrows left and right only.
    bool cmbPass_KeyDown(int key);
    // The character txtGridPass takes (0: refused): none in the profile column.
    int txtGridPass_KeyPress(int keyAscii) const;
    // The profile number a double-click on a name opens; 0 for none.
    qint64 txtGridPass_DblClick() const;
    // BtnHPass's list of profiles ("PassPro"), shown modal.
    FolderLookup passengerProfileLookup() const;
    // The passenger count and the ticket Pax names from the grid (LeaveCell's recount).
    void countPassengers();
    // The rail grid's passenger list from the ticked Rail flags.
    void rebuildRailPassengers();

    // The window as a record for the store.
    FolderRecord folderRecord() const;

    // The editing rules of the car, tour, rail, cruise, transfers, insurance and others grids.
    ServiceGrids &services() { return *services_; }

    // Boxes whose text the header columns are stored from, by column name.
    static const QList<std::pair<QString, QString>> &headerBoxes();
    // The input controls the status lock leaves open.
    static const QStringList &inputsOpenWhenLocked();

    // ---- Air tickets (FolderWindowTickets.cpp) ----
    // GrdAirTickets is edited through one floating text box txtGrdAirTick (columns 0 to 7 and
    // 9) with the lookup button BtnHGrd (columns 3, 4, 5, 7) and the status combo
    // cmbAirTickStatus (column 8). The view forwards clicks, keys and typing here.
    struct TicketGridEditor {
        bool visible = false; // txtGrdAirTick
        QString text;
        bool buttonVisible = false; // BtnHGrd
        bool comboVisible = false;  // cmbAirTickStatus
        QString comboText;
    };
    const TicketGridEditor &ticketEditor() const { return ticketEditor_; }
    int ticketRow() const { return ticketRow_; }
    int ticketCol() const { return ticketCol_; }
    // The user moves to a cell (click, a lookup's return): the cell is left, the new one entered.
    void moveToTicketCell(int row, int col);
    void GrdAirTickets_EnterCell();
    void GrdAirTickets_LeaveCell();
    // The user's typing: the editor's new text, then its Change.
    void typeIntoTicketEditor(const QString &text);
    // Esc in the text box or the status list: the cell as it was when entered, the editor, its
    // button and the list closed.
    void cancelTicketCell();
    void txtGrdAirTick_Change();
    // The character the editor takes (0: refused).
    int txtGrdAirTick_KeyPress(int keyAscii) const;
    // Enter, the arrows and Delete (Qt key codes); false when the key is left to the editor.
    bool txtGrdAirTick_KeyDown(int key);
    void typeIntoTicketCombo(const QString &text); // cmbAirTickStatus Change
    bool cmbAirTickStatus_KeyDown(int key);
    // BtnHGrd: the pick list of the current column; none outside columns 3, 4, 5 and 7.
    std::optional<FolderLookup> ticketGridLookup() const;
    // The city name over a cell of column 4 or 5; "" elsewhere.
    QString GrdAirTickets_ToolTip(int row, int col) const;
    void GrdAirTickets_DblClick();
    // The grid's pick returns (the chosen row's columns, from the first).
    void SelectAir(const QStringList &row);
    void SelectCity(int column, const QStringList &row); // "SelectCity1" 4, "SelectCity2" 5
    void SelectSupp(const QStringList &row);

    // The ticket frame FrmTicketDetails: its boxes are boxes of the window (txtTickNo ...).
    bool FrmTicketDetailsVisible = false;
    bool chkBSP = false;
    bool chkBSPEnabled = true;
    bool chkComOnly = false; // chkComOnly(0) "Direct Sales"
    int cmbJourney = -1;
    core::GridCells flxPrice;
    struct TicketPriceEditor {
        bool visible = false; // txtGrdPrice
        QString text;
    };
    const TicketPriceEditor &priceEditor() const { return priceEditor_; }
    int priceRow() const { return priceRow_; }
    int priceCol() const { return priceCol_; }
    // The retrieve window is showing: frames are opened and saved unseen. Unset: never.
    std::function<bool()> isRetrieveVisible;
    // Opens the current row of the ticket grid: the register (column 1), the frame, or a memo.
    void txtGrdAirTick_DblClick();
    // Writes the frame into its row; false when a check refused (the frame stays open).
    bool cmdTickSave_Click();
    void cmdTickCan_Click();
    void InitTickeGrd();
    void PickBuyAmt();
    QString CommStatus() const { return chkComOnly ? QStringLiteral("C") : QStringLiteral("N"); }
    // Ticks or unticks the BSP box and runs its Click; the Direct Sales box likewise.
    void setChkBSP(bool ticked);
    void chkBSP_Click();
    void setChkComOnly(bool ticked) { chkComOnly = ticked; }
    void txtTickNo_Change();
    // Page Up (-1) and Page Down (+1): the pricing cell committed, the frame left unsaved and the
    // neighbouring ticket opened.
    void pageTicket(int step);
    // The pricing grid's editing, as the ticket grid's.
    void moveToPriceCell(int row, int col);
    void flxPrice_EnterCell();
    void flxPrice_LeaveCell();
    void typeIntoPriceEditor(const QString &text);
    void txtGrdPrice_Change();
    int txtGrdPrice_KeyPress(int keyAscii) const;
    void txtGrdPrice_KeyDown(int key);
    // The frame's lookups: "cmdAir", "cmdVen", "cmdDep", "cmdArr".
    std::optional<FolderLookup> ticketFrameLookup(const QString &button) const;
    // A box's tooltip (the city names of txtDepCty and txtArrCty).
    QString boxToolTip(const QString &name) const { return toolTips_.value(name); }

    // The ticket-status frame FrmReCan(1) and the buttons around the ticket grid.
    bool FrmReCan1Visible = false;
    void cmdVoid_Click(int Index);
    // cmdTicketZoom(0): an empty frame for the current row. 1 and 2 open FDetails' frames, which
    // the view does through openDetailsFrame; 2 only on an empty row of an invoiced folder.
    void cmdTicketZoom_Click(int Index);
    bool memoAllowed() const;
    // What the memo frame shows of a stored memo row (empty when the row is none).
    QHash<QString, QString> storedMemo(int row) const;
    std::function<void(int Index, const QHash<QString, QString> &boxes)> openDetailsFrame;
    // The register window on a ticket's range (the view shows it modally).
    std::function<void(qint64 lotId, const QString &ticketNo)> openTicketRegister;
    // "View Record": the archived reservation file of the frame's row; "" when there is none to
    // open. An error reading the settings is shown.
    QString cmdViewRecord_Path() const;

signals:
    void boxChanged(const QString &name);
    // Status, lock, tabs, check boxes or flags changed: the view reads them again.
    void stateChanged();
    void focusRequested(const QString &control);
    void busyChanged(bool busy);

private:
    void fillHeader(const FolderRecord &record);
    void fillGrids(const FolderRecord &record);
    void fillHistory(const QString &folderNo);
    void fillTotals(const QString &folderNo, const FolderRecord *record);
    void afterSave(qint64 messageId);
    void boxEdited(const QString &name);
    void appendNotes(const QString &message, bool onlyWhenMissing);
    void appendCannedMessages(int type, const QString &condition);
    QString partyTable() const;
    void runSave();
    void showMessage(qint64 id, bool warning = false, const QString &p1 = {},
                     const QString &p2 = {}) const;
    QDate today() const;

    FolderWindowContext context_;
    QHash<QString, QString> boxes_;
    int status_ = 0;
    bool inputsLocked_ = false;
    std::array<bool, 9> itinerary_{};
    std::array<bool, 10> itineraryTabs_{};
    std::array<int, 4> selected_{};
    QHash<int, bool> markers_; // FolderTabs * 100 + tab
    QString folderTabCaption_;
    QString rememberedFolder_;
    qint64 savedStamp_ = 0; // the loaded folder's FolderRecord::savedStamp
    QString loadedContents_; // contentsSnapshot() when the folder was loaded
    QString contentsSnapshot() const;
    bool busy_ = false;
    int editDepth_ = 0;
    std::unique_ptr<PricingReferences> pricingReferences_;
    bool pricingPending_ = false;
    PricingEditor pricingEditor_;
    QStringList pricingLineEntered_; // the current line's cells when its editor was loaded
    int pricingRow_ = 1;
    int pricingCol_ = 0;
    PricingReferences &pricingReferences();
    void recomputePricingLine(int row, int col);
    QStringList onlyOpenInputs_; // keepInputsOpen; empty: the status lock alone
    void openRefundFrame();
    void invoiceCommand();
    void beginCopy(const QString &mode, const QString &cancelMark, const QString &caption);
    void finishCopy();
    void runInvoiceChain(qint64 doneMessage);
    // A folder invoiced by a stock sale is refunded or cancelled by a sales return of its bill:
    // opens it and returns true; false for any other folder.
    bool returnThroughSales(const QString &selection);
    // The shown folder's stock sales bill still to return (unreturnedStockSaleBill).
    std::optional<QString> stockSaleBill();
    ServiceGrids *services_ = nullptr; // a child of this window

    // Segments and passengers.
    bool frmAirSegmentVisible_ = false;
    void setUpPassengerGrid();
    void segmentBoxEdited(const QString &name);
    void passengerCellEdited(core::GridEditor editor, int row, int col);
    void passengerNameTyped(int row);
    void passengerFlagClicked(int row, int col);
    // Air tickets.
    TicketGridEditor ticketEditor_;
    QString ticketCellEntered_; // the current cell's text when its editor was loaded
    int ticketRow_ = 1;
    int ticketCol_ = 0;
    TicketPriceEditor priceEditor_;
    int priceRow_ = 1;
    int priceCol_ = 0;
    QHash<QString, QString> toolTips_;
    QStringList reopenedInputs_; // the invoiced folder's ticket number and date
    void openTicketFrame(int row);
    void showTicketTotals(const TicketPriceTotals &totals);
    bool checkTicketFrame();
    void writeTicketRow(int row);
    bool ticketRowLocked(int row) const;
    void setPriceEditorText(const QString &text);
};

} // namespace tarvik::travel::folder
