#pragma once

#include "core/ui/FormContracts.h"
#include "travel/folder/FolderWindow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::travel::folder::forms {

// The sales window (FSales, through the form registry) as the return of a folder's stock sales
// bill, taken over: the folder window's salesReturn.
void openSalesReturn(const QString &selection, const QString &customer, const QString &partyCode,
                     const QString &billNo);

// "Folder Master": the thin view of FolderWindow. Controls carry their given names (control
// arrays as one name with the property "Index"); every box typed into goes to the window, and
// the window's changes come back through boxChanged and stateChanged. Each tab or frame is built
// in a file of its own (buildHeader in FolderHeaderFrame.cpp, ...), so the frames still to come
// add theirs without touching the others.
//
// Other windows reach it by name: the Q_INVOKABLE members below are what the explorer, the
// alerts, the receipts window, the party record and the quick codes call.
class FFolder : public QWidget, public core::FolderTicketHost {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::FolderTicketHost)
    Q_PROPERTY(bool FromAlertOpen READ fromAlertOpen WRITE setFromAlertOpen)
public:
    explicit FFolder(QWidget *parent = nullptr);
    ~FFolder() override;

    FolderWindow &window() { return *model_; }

    // ---- Members other windows call by name ----
    Q_INVOKABLE void fnSelectFolderDetails(const QString &FolderNo) override;
    Q_INVOKABLE void SetFolderForm();
    Q_INVOKABLE void Form_KeyDown(int KeyCode, int Shift) { handleKey(KeyCode, Shift); }
    Q_INVOKABLE void cmdSelect_Click();
    Q_INVOKABLE void cmdUpload_Click();
    // The hotel inventory of the hotel frame; nothing until that frame registers its opener.
    Q_INVOKABLE void cmdInventory_Click();
    Q_INVOKABLE void FindCustomer();
    Q_INVOKABLE void BtnCancel_Click();
    Q_INVOKABLE void cmdDocuments_Click(int Index);
    Q_INVOKABLE void SelectFirstVisibleItinerary();
    // The service grids' change steps the item dialog runs after its save (FolderServiceTabs.cpp).
    Q_INVOKABLE void txtGrdCar_Change();
    Q_INVOKABLE void txtGrdTour_Change();
    Q_INVOKABLE void txtGrdRail_Change();
    Q_INVOKABLE void GrdRail_LeaveCell();
    // The hotel tab and frame (FolderHotelFrame.cpp, over HotelItems).
    Q_INVOKABLE void txtGrdHotel_DblClick();
    Q_INVOKABLE void txtGrdhotel_Change();
    Q_INVOKABLE bool FoundHotelError();
    Q_INVOKABLE void grdHotel1_LeaveCell();
    Q_INVOKABLE void findTotal();
    Q_INVOKABLE void selRecords();

    bool fromAlertOpen() const { return model_->FromAlertOpen; }
    void setFromAlertOpen(bool on) { model_->FromAlertOpen = on; }

    // ---- Hooks of the frames still to come ----
    // Tried before the keyboard table; true consumes the key (a frame that closes on Esc).
    using KeyHandler = std::function<bool(int KeyCode, int Shift)>;
    void addKeyHandler(KeyHandler handler) { keyHandlers_.push_back(std::move(handler)); }
    // F6 opens the current ticket once its tab is selected (the ticket frame sets it).
    std::function<void()> openCurrentTicket;
    std::function<void()> openHotelInventory;

    // The keyboard table; true when the key was taken. Shift: 1 Shift, 2 Ctrl, 4 Alt.
    bool handleKey(int KeyCode, int Shift);

    // ---- Controls ----
    QLineEdit *txtFolder = nullptr;
    QLineEdit *txtFolderSearch = nullptr;
    QComboBox *cmbStatus = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *txtReCan = nullptr;
    QLabel *lblReCan = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdUpload = nullptr;
    QPushButton *BtnCancel = nullptr;
    std::vector<QPushButton *> cmdDocuments;
    QTabWidget *SSTab1 = nullptr;
    QTabWidget *SSFolder = nullptr;
    QTabWidget *sstBuy = nullptr;
    QTabWidget *SSItinerary = nullptr;
    // Header (FolderHeaderFrame.cpp).
    QLineEdit *txtPartyUserCode = nullptr;
    QLineEdit *txtPartyCode = nullptr;
    QLineEdit *txtCustomerName = nullptr;
    QPushButton *cmdH2Cust = nullptr;
    QPlainTextEdit *txtAddress = nullptr;
    QLineEdit *txtPO = nullptr;
    QLineEdit *txtCC = nullptr;
    std::vector<QLineEdit *> txtBookedBy;
    std::vector<QPushButton *> cmdBook;
    QDateEdit *DtpDate = nullptr;
    QLineEdit *txtArrivalPt = nullptr;
    QLineEdit *txtDestination = nullptr;
    QPushButton *cmdH2Arr = nullptr;
    std::vector<QLineEdit *> txtCityInfo;
    std::vector<QPushButton *> cmdCustAddress;
    QLineEdit *txtNoofPass = nullptr;
    QPlainTextEdit *txtNotes = nullptr;
    QPlainTextEdit *txtNotesPrint = nullptr;
    std::vector<QCheckBox *> chkItinerary;
    std::vector<QPushButton *> cmdAlert;
    // Grids (FolderGridTabs.cpp, FolderPricingTab.cpp, FolderHistoryTab.cpp).
    QTableView *GrdPass = nullptr, *GrdAirSeg = nullptr, *GrdAirTickets = nullptr,
               *GrdPricing = nullptr, *GrdHotel = nullptr, *GrdCar = nullptr, *GrdOthers = nullptr,
               *GrdTour = nullptr, *GrdRail = nullptr, *GrdCruise = nullptr,
               *GrdInsurance = nullptr, *GrdTransfers = nullptr, *GrdHistory = nullptr;
    // Delete and the refund frame (FolderDocumentCommands.cpp).
    QPushButton *BtnDelete = nullptr;
    QWidget *FrmReCan = nullptr; // FrmReCan(0)
    std::vector<QPushButton *> cmdPaRe;
    Q_INVOKABLE void BtnDelete_Click();
    Q_INVOKABLE void cmdPaRe_Click(int Index);
    Q_INVOKABLE QString GetFolderStatus(const QString &folderNo) const;
    // The segment frame and the passenger grid's editors (FolderSegmentFrame.cpp,
    // FolderPassengerGrid.cpp).
    QFrame *FrmAirSegment = nullptr;
    QComboBox *cmbTitle = nullptr, *cmbType = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *BtnHPass = nullptr;
    Q_INVOKABLE void cmdAirSegSave_Click();
    Q_INVOKABLE void ClearAirSegment();
    // The passenger editor's keys as the profile window and the pick list press them (13 Enter,
    // 37 to 40 the arrows).
    Q_INVOKABLE void txtGridPass_KeyDown(int KeyCode, int Shift);
    Q_INVOKABLE void GrdPass_EnterCell();
    Q_INVOKABLE void GrdPass_LeaveCell();
    QLineEdit *txtGridPass() const;
    // The double-click on a passenger's name: the profile of its Profile ID.
    void openProfile();
    // The binding of a grid to its view and floating editor.
    core::forms::GridBinding *binding(FolderGrid grid) const { return bindings_.value(int(grid)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    // ---- The memo and void frames' view of the folder (FFolderTicketHost.cpp) ----
    QString folderNumber() const override;
    int folderStatusIndex() const override;
    bool folderEditable() const override;
    QString folderPartyCode() const override;
    QString folderBookedBy() const override;
    QString folderBranch() const override;
    QString folderProfitCentre() const override;
    int currentTicketRow() const override;
    int ticketRows() const override;
    QStringList ticketLine(int row) const override;
    void setTicketLine(int row, const QStringList &cells) override;
    void removeTicketLine(int row) override;

private:
    void buildShell();
    QWidget *buildHeader();                 // FolderHeaderFrame.cpp
    void connectHeader();                   // FolderHeaderFrame.cpp
    QWidget *buildPassengerTab();           // FolderGridTabs.cpp
    QWidget *buildItineraryTab(int tab);    // FolderGridTabs.cpp
    QWidget *buildPricingTab();             // FolderPricingTab.cpp
    QWidget *buildHistoryTab();             // FolderHistoryTab.cpp
    QWidget *buildTicketFrame();            // FolderTicketFrame.cpp
    void connectServiceGrids();             // FolderServiceTabs.cpp
    QWidget *buildSegmentFrame();           // FolderSegmentFrame.cpp
    void bindPassengerEditors();            // FolderPassengerGrid.cpp
    QWidget *buildTicketTab();              // FolderTicketFrame.cpp
    QWidget *buildHotelFrame();             // FolderHotelFrame.cpp
    void cmdAlert_Click(int Index);         // FolderHistoryTab.cpp
    void GrdHistory_DblClick();             // FolderHistoryTab.cpp
    void cmdCustAddress_Click(int Index);   // FolderHeaderFrame.cpp
    void openLookup(const FolderLookup &l); // FolderHeaderFrame.cpp
    // The status, pay-method or unit combo of a service grid (FolderServiceTabs.cpp); nullptr
    // for the other grids.
    QComboBox *serviceGridCombo(QTableView *view, FolderGrid grid);
    // A grid's view and its floating editor, bound to the window's grid.
    QTableView *bindGrid(QWidget *page, FolderGrid grid, const char *editorName);

    void boxFromWindow(const QString &name);
    void boxFromControl(QWidget *control);
    void applyState();
    void focusControl(const QString &name);
    QWidget *control(const QString &boxName) const;
    void activated();
    void runOutcome(FolderWindow::CancelOutcome outcome);
    void endProgram();
    void installDocumentCommands(); // FolderDocumentCommands.cpp

    std::unique_ptr<FolderWindow> model_;
    QHash<int, core::forms::GridBinding *> bindings_;
    // The key and focus relays over the window's model; they go before the model and widgets.
    QList<QPointer<QObject>> relays_;
    QObject *relay(QObject *filter) {
        relays_.append(filter);
        return filter;
    }
    std::vector<KeyHandler> keyHandlers_;
    QLabel *labBArea = nullptr; // lab(77)
    int pushing_ = 0;
};

// Opens a web address (http or https only) with the hourglass shown meanwhile.
void openWebAddress(const QString &address);

// The folder window that is loaded, from the registry's "FFolder"; nullptr when none is.
FolderWindow *folderWindowOf(QWidget *from = nullptr);

} // namespace tarvik::travel::folder::forms
