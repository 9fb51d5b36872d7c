#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvik::core::inline ui {

// What one subsystem calls in another subsystem's form, as small typed interfaces. A form
// declares the interface with Q_INTERFACES; a caller reaches it with qobject_cast and does
// nothing when the form does not offer it.

// An explorer window: a list of one kind of record under its heading (lblHead). The travel
// explorer's list takes a sort index (-1 orders the folders by customer name).
class ListExplorer {
public:
    virtual ~ListExplorer() = default;
    virtual QString heading() const = 0;
    virtual void setHeading(const QString &heading) = 0;
    virtual void ShowListView(int sortIndex) = 0;
};

// A window that shows what its opener asked for in the run-time state (a report over the period,
// range and choices the opener set). Its constructor builds from the request of the moment; a
// showing by name of the window already loaded (FormRegistry::formForShowing) builds it again
// from the request as it stands then, so a window asked for again never keeps the figures or
// the title of an earlier request.
class RequestBuiltWindow {
public:
    virtual ~RequestBuiltWindow() = default;
    virtual void buildFromRequest() = 0;
};

// The sales window's loaders, which the report drill-downs call with the document number as text
// and its voucher type (10 invoice, 11 return, 14 order).
class SalesDocumentWindow {
public:
    virtual ~SalesDocumentWindow() = default;
    virtual void DisplaySalesDetails(const QString &number, int vrType) = 0;
    virtual void DisplaySalesReturnDetails(const QString &number, int vrType) = 0;
    virtual void DisplayOrderDetails(const QString &number, int vrType) = 0;
    // Enter (KeyCode 13) in the reference box: takes the typed bill over into the mode's document
    // (a return of the invoice), as the folder window's refund of a stock sale does.
    virtual void txtSalesBillNo_KeyDown(int KeyCode, int Shift) {
        (void)KeyCode;
        (void)Shift;
    }
};

// The purchase window's opening protocol for drill-downs: the mode (12 invoice, 13 return,
// 15 order), then the document's TRANID, which loads it afresh.
class PurchaseDocumentWindow {
public:
    virtual ~PurchaseDocumentWindow() = default;
    virtual void open(int vrType, qint64 tranId) = 0;
};

// The product record's loaders, which the stock reports' drill-downs call: fnSelectRecord loads
// the product vnPMCODE, FRecordTransactionSummary fills its activity.
class ProductRecordWindow {
public:
    virtual ~ProductRecordWindow() = default;
    virtual void fnSelectRecord() = 0;
    virtual void FRecordTransactionSummary(double product) = 0;
};

// The stock transfer window's loader: the stored transfer of a type (31 to 46) and number, with
// the type list locked; transferFound() says whether one was loaded (mTransFind).
class StockTransferWindow {
public:
    virtual ~StockTransferWindow() = default;
    virtual void DisplayTransferDetail(int TrVrType, const QString &TrnsBillNo) = 0;
    virtual bool transferFound() const = 0;
};

// The travel and package invoice windows as the folder window drives them: load a folder, show
// the invoice chosen in cmbInvoiceNo, tick every line and run the line click (the refund of a
// package), press Save and close the window as Esc would.
class FolderInvoiceWindow {
public:
    virtual ~FolderInvoiceWindow() = default;
    virtual void SelectFolderDetails(const QString &folderNo) = 0;
    virtual void cmbInvoiceNo_Change() = 0;
    virtual void tickEveryLine() = 0;
    virtual void BtnSave_Click() = 0;
    virtual void closeAsEscape() = 0;
};

// The travel invoice window as a report's drill-down opens it: the folder loaded and its invoice
// or credit note of that number shown; false when the folder lists no such document.
class TravelInvoiceWindow {
public:
    virtual ~TravelInvoiceWindow() = default;
    virtual bool showFolderInvoice(const QString &folderNo, qint64 invoiceNo) = 0;
};

// The folder window as the memo and void frames of its details dialog use it: the folder shown,
// its status list index, whether the user may edit it, the header values a memo's rows copy, and
// the ticket grid (rows from 1, cells by column). removeTicketLine takes a line out and adds an
// empty one at the end, so the grid keeps its number of lines.
class FolderTicketHost {
public:
    virtual ~FolderTicketHost() = default;
    virtual QString folderNumber() const = 0;
    virtual int folderStatusIndex() const = 0;
    virtual bool folderEditable() const = 0;
    virtual QString folderPartyCode() const = 0;    // txtPartyCode
    virtual QString folderBookedBy() const = 0;     // txtBookedBy(0)
    virtual QString folderBranch() const = 0;       // txtBookedBy(1)
    virtual QString folderProfitCentre() const = 0; // txtCC
    virtual int currentTicketRow() const = 0;
    virtual int ticketRows() const = 0; // the heading row included
    virtual QStringList ticketLine(int row) const = 0;
    virtual void setTicketLine(int row, const QStringList &cells) = 0;
    virtual void removeTicketLine(int row) = 0;
    virtual void fnSelectFolderDetails(const QString &FolderNo) = 0;
};

// The statement window's last balances of the customers (partyKind 0) or suppliers (1) as on a
// date, which the account explorer's pop-up asks for; the window makes its own statement.
class PartyLastBalanceWindow {
public:
    virtual ~PartyLastBalanceWindow() = default;
    virtual void DisplayLastBalanceParty(int partyKind, const QDate &asOn) = 0;
};

} // namespace tarvik::core::inline ui

Q_DECLARE_INTERFACE(tarvik::core::ui::ListExplorer, "travel.tarvik.ListExplorer/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::RequestBuiltWindow, "travel.tarvik.RequestBuiltWindow/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::SalesDocumentWindow, "travel.tarvik.SalesDocumentWindow/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::ProductRecordWindow, "travel.tarvik.ProductRecordWindow/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::StockTransferWindow, "travel.tarvik.StockTransferWindow/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::FolderInvoiceWindow, "travel.tarvik.FolderInvoiceWindow/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::TravelInvoiceWindow, "travel.tarvik.TravelInvoiceWindow/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::FolderTicketHost, "travel.tarvik.FolderTicketHost/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::PurchaseDocumentWindow,
                    "travel.tarvik.PurchaseDocumentWindow/1")
Q_DECLARE_INTERFACE(tarvik::core::ui::PartyLastBalanceWindow,
                    "travel.tarvik.PartyLastBalanceWindow/1")
