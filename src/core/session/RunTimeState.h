#pragma once

#include "platform/Db.h"
#include "platform/SheetReader.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class QWidget;

namespace tarvik::core::inline session {

// What the company context asks of the main window; the main window installs itself here.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    virtual void setMainCaption(const QString &caption) = 0;
    virtual void setToolbarEnabled(bool enabled) = 0;
    // The Modules and Settings menus, enabled once a company is open.
    virtual void setCompanyMenusEnabled(bool enabled) = 0;
    // Status-bar panel text (1..6).
    virtual void setPanelText(int panel, const QString &text) = 0;
    virtual QString panelText(int panel) const = 0;
    virtual QWidget *widget() = 0;
    // The hourglass over the window while a long step runs.
    virtual void setWaitCursor(bool /*on*/) {}
};

// The connections: the system database, the open company and the spreadsheet source.
struct ConnectionsState {
    platform::Db voConSystem;
    platform::Db voConData;
    platform::Workbook voConExcel;
};

// Settings taken at start-up.
struct SettingsState {
    QString vsServer;
    QString vsDatabase;
    QString vsDbUser;
    QString vsDbPassword;
    QString vsBackend;
    QString vsType;
    qint64 vlServers = 0;
    qint64 vlDatabases = 0;
    QString vsStartDatabase;
    QString vsCompanyDatabase;
    QString vsPreviousDateFormat;
    bool vbExtInbox = false;
    bool vbExtPassengerProfile = false;
    bool vbExtCustomer = false;
    bool vbExtAgentCommission = false;
    bool vbExtTOVU = false;
    bool vbExtAirways = false;
    bool vbExtCannedMessage = false;
};

// The logged-in user and the right flags of the last rights check.
struct UserState {
    bool vbLoggedIn = false;
    qint64 viUID = 0;
    QString vsUNAME;
    QString vsUPWD;
    QString vsLID;
    int vvADD_D = 0;
    int vvEDIT_D = 0;
    int vvDEL_D = 0;
    int vvVIEW_D = 0;
};

// The open company and financial year, read from their rows at company opening.
struct CompanyYearState {
    QString vsCOCODE;
    QString vsCHEAD;
    QString vsCSTREET1;
    QString vsYEARID;
    QDate vdSDATE;
    QDate vdEDATE;
    bool vbYRCLOSEDYN = false;
    bool vbYearChange = false;
    bool vbAutoCode = false;
    bool vbTICKETREG = false;
    int vbINVwAIRTAX = 0;
    bool vbCMULTY_LIST = false;
    bool vbCPRINT_TOFILE = false;
    bool vbDiscountByRate = false;
};

// The working date and the report period.
struct DatesState {
    QDate vdProgramDate;
    // The program date, or today while none is set.
    QDate workingDate() const {
        return vdProgramDate.isValid() ? vdProgramDate : QDate::currentDate();
    }
    QDate vdReportFrom;
    QDate vdReportTo;
};

// Fixed switches set at every company opening.
struct SwitchesState {
    bool vbVATMode = false;
    bool vbBatchStock = false;
    // "M" while a product form has the batch master open on its product.
    QString vsBatchMode;
    bool vbSalesShortGrid = false;
    bool vbCategoryColour = false;
    int viProductSearchBy = 0;
    quint32 vlHighlightColour = 0; // 0xRRGGBB
};

// Printer control codes of the plain-text reports.
struct PrinterCodesState {
    QString vvPrnDoubleWidth;
    QString vvPrnCondensed;
    QString vvPrnWideCondensed;
    QString vvPrnCondensedOff;
    QString vvPrnBoldOn;
    QString vvPrnBoldOff;
    QString vvPrnUnderlineOn;
    QString vvPrnUnderlineOff;
    QString vsPrnElite;
    QString vvPrnEliteCondensed;
    QString vvPrnDoubleLine;
};

// The core's own registers, through which forms hand values to each other; a register used by
// one subsystem alone lives in that subsystem's Registers instead (see registers()).
struct CoreRegisters {
    bool vbReloadFolder = false;
    bool vbRefreshTravelList = false;
    bool vbTravelSearch = false;
    // The last folder search: a criteria value (travel reference's FolderSearch), never SQL text.
    QVariant vsTravelSearchSQL;
    QString vsStatementCaption;
    QString vsStatementCaption2;
    bool vbEasyMenu = false;
    bool vbFullMenu = false;
    bool vbEasyMenuAir = false;
    bool vbFolderOpen = false;
    qint64 vvLastAlertCheck = 0;
    bool vbEditRecord = false;
    qint64 vnRecordCode = 0;
    bool vbEditProduct = false;
    qint64 vnPMCODE = 0;
    qint64 vnSelectedTRANID = 0;
    // The kind of party whose member details are edited (the account commands, the pop-up menu).
    QString vsMemberKind;
    QString vsListHead;
    bool vbListFiltered = false;
    QString vsSearchKind;
    bool vbListFullWidth = false;
    bool vbCustomerListOpen = false;
    bool vbSupplierListOpen = false;
    bool vbNominalListOpen = false;
    bool vbBankListOpen = false;
    bool vbProductListOpen = false;
    bool vbListFromToolbar = false;
    bool vbRefillSubList = false;
    QString vsSubListSQL;
    QWidget *voSubList = nullptr;
    QWidget *voSubListAux = nullptr;
    QString vsPopupForm;
    QString vsPopupControl;
    qint64 vvRowFrom = 0;
    qint64 vnRowTo = 0;
    bool vbRefreshOnActivate = false;
    bool vbGroupWise = false;
    qint64 vnRepID = 0;
    bool vbWithOpening = false;
    QString vsBalanceSide;
    platform::Money vnGrandTotal;
    QString vsAmountInWords;
    QString vsPrintPhone1;
    QString vsPrintPhone2;
    // Scratch text for a statement built and run at once; nothing survives between procedures.
    QString vsSQL;
};

// A random positive 63-bit number for RunTimeState::reportSession.
qint64 newReportSession();

// The program-wide state that every form and shared procedure reads: one instance per process.
// Names are the program's own (v + type letter + subject); each section above holds one group,
// and every member stays reachable as rt().<name>.
struct RunTimeState : ConnectionsState,
                      SettingsState,
                      UserState,
                      CompanyYearState,
                      DatesState,
                      SwitchesState,
                      PrinterCodesState,
                      CoreRegisters {
    // The registers of one subsystem, created on first use and dropped with the state:
    // rt().registers<reports::books::Registers>().vsLedgerMode. The struct lives in the
    // subsystem's folder, so adding a register there recompiles only that subsystem.
    template <class T> T &registers() {
        std::shared_ptr<void> &slot = subsystemRegisters_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T *>(slot.get());
    }

    // The main window, when one exists (tests and the set-up companion run without it).
    MainWindowPort *mainWindow = nullptr;

    // This run's mark on its rows of the shared report work tables (TRIAL, GEN_TRIAL, Ledger...):
    // drawn at random once per run, so two users or two runs never replace each other's rows.
    qint64 reportSession = newReportSession();

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> subsystemRegisters_;
};

// The one run-time state of the process.
RunTimeState &rt();
// Back to a fresh state (tests; a new start-up).
void resetRunTimeState();

} // namespace tarvik::core::inline session
