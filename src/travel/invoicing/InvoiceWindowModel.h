#pragma once

#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/engine/TemplatePrint.h"
#include "travel/folder/FolderWindow.h"
#include "travel/invoicing/InvoiceLine.h"
#include "travel/invoicing/PackageInvoiceSave.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace tarvik::travel::invoicing {

// What the window needs of the run-time state; fromRunTime() takes the logged-in user's.
struct InvoiceWindowContext {
    platform::Db company; // voConData
    platform::Db system;  // voConSystem: the catalogue, profit centres and branches
    QString languageId = QStringLiteral("EN");
    QString userName;               // vsUNAME
    QDate workingDate;              // vdProgramDate
    bool invoiceWithAirTax = false; // vbINVwAIRTAX
    bool extCustomer = false;       // vbExtCustomer
    QString settingsFile;           // Morvane.ini

    static InvoiceWindowContext fromRunTime();
};

// A pick list a button opens, for FInvSubList's Fill_InvList; shown only when it has rows.
struct InvoicePickList {
    QString sql;
    QString heading;
    qint64 height = 3255, width = 5625;
    QString returnKey;
    bool modal = true;
};

// What the window does through its widgets and the forms around it. Unset ports do nothing.
struct InvoiceWindowPorts {
    std::function<void()> unloadWindow;
    std::function<bool(const QUrl &)> openUrl;
    std::function<void()> showAlert; // FSetAlert, blocking
    std::function<void(const reports::engine::TemplatePrint &)> print;
    // The payment frame FrameMode: whether it shows, and its cancel.
    std::function<bool()> frameModeVisible;
    std::function<void()> frameModeCancel;
    // The card dialog FCustCard: whether it shows, and its unload with FrmI 0.
    std::function<bool()> cardDialogVisible;
    std::function<void()> unloadCardDialog;
    // Removes the last pending card entry (ClassCredit).
    std::function<void()> removePendingCard;
    // The invoice save; unset: the window runs its own save.
    std::function<void()> saveInvoice;
    // What the travel save reads of the payment frame, and its answers to a refusal: the frame's
    // amount and bank fields, the payment details button, the frame's own check (it shows its
    // message), the focus of a control.
    std::function<QString()> modeAmount;
    std::function<BankFrameValues()> bankValues;
    std::function<void()> openPaymentEntry;
    std::function<void()> checkBankFrame;
    std::function<void(const QString &)> setFocus;
};

// FInvoice and FInvPackage without widgets: boxes by control name, the lists, the line list
// lstFolder and the window state. Writing a box through setText runs its change handler exactly
// as typing does, and a write that leaves the text unchanged runs nothing; the amounts follow
// each other through that cascade. The folder window's state (refund mode, against reference,
// success flag) is read and written through `folder`, which may be null.
class InvoiceWindowModel : public QObject {
    Q_OBJECT
public:
    InvoiceWindowModel(InvoiceWindowKind kind, InvoiceWindowContext context,
                       InvoiceWindowPorts ports, folder::FolderWindow *folder,
                       QObject *parent = nullptr);

    InvoiceWindowKind kind() const { return kind_; }
    bool isPackage() const { return kind_ == InvoiceWindowKind::Package; }
    const InvoiceColumns &columns() const { return invoiceColumns(kind_); }
    InvoiceWindowPorts &ports() { return ports_; }
    void setFolderWindow(folder::FolderWindow *folder) { folder_ = folder; }

    // ---- Boxes ----
    QString text(const QString &control) const { return boxes_.value(control); }
    void setText(const QString &control, const QString &value);
    platform::Money amount(const QString &control) const;

    // ---- Lists ----
    QStringList cmModeItems;
    int cmMode = -1;
    QStringList cmbTypeItems;
    int cmbType = -1;
    QStringList cmbInvoiceNoItems;
    QString cmbInvoiceNo; // the combo's text
    int cmbPAYMTH = -1;

    // ---- Line list lstFolder ----
    std::vector<InvoiceLine> lstFolder;
    int currentLine = 0; // from 1; 0 none
    void setTicked(int line, bool ticked);

    // ---- Window state ----
    QString vsFolderNo;
    int vbOpenLines = 0;
    QString vsAgainstFolder;    // travel
    bool vbFolderSaved = false; // travel
    bool vbAgentCommission = false;
    bool agentCommissionVisible = false; // " Agent Com.", txtAgentCom, cmdAgentDetails
    bool chkShowAGTCOMONINV = false;
    bool chkINVwAirTax = false;
    bool ChkItinerary = false;
    bool FrameAgentCommVisible = false;
    int selectedTab = 0; // SSTab1

    // ---- Members ----
    void Form_Load();
    void SelectFolderDetails(const QString &FolderNo);
    void SelectInvoiceNumbers(const QString &FolNo);
    void cmbInvoiceNo_Change();
    // The user picks or types a number: the text changes and the display runs.
    void setInvoiceNumber(const QString &text);

    void lstFolder_Click();
    // Every line ticked, then the line click: how the folder's refund chain takes a package.
    void tickEveryLine();
    void CalculateInvoiceAmount();
    void SelectCommission();
    // Leaving txtCommPer or txtSellAmt, Enter in txtComm (package window).
    void packageAmountEntered();

    // Prints: the invoice (travel BtnFormat, package BtnPrint, Alt+P) and the booking
    // confirmation (travel BtnPrint, package BtnBookConf, which marks the lines first).
    void printInvoice();
    void printBookingConfirmation();
    // What each would hand the report engine; none when a check stops it (messages shown).
    std::optional<reports::engine::TemplatePrint> invoicePrint();
    reports::engine::TemplatePrint bookingConfirmationPrint();
    // "R", "C" or a single space, from the folder shown in the folder window.
    QString headingMark() const;

    // The keys before the controls; true when taken. Alt is the modifier mask 4.
    bool Form_KeyDown(int keyCode, int shift);
    void BtnCancel_Click();
    void Form_Unload();
    void BtnSave_Click();
    // The travel invoice save from this window: the checks with their messages, the save, then
    // the window shows the new number and the folder window hears of the success.
    void saveTravelInvoice();
    TravelInvoiceInput travelInvoiceInput() const;
    // The package invoice save from this window, shown the same way.
    void savePackageInvoice();
    PackageInvoiceInput packageInvoiceInput() const;

    InvoicePickList profitCentrePickList() const; // cmdPCID
    InvoicePickList paymentTermsPickList() const; // cmdH2Ter
    void SelectProCentre(const QString &name, const QString &id);
    void SelectPayTer(const QString &terms);

    void cmdAgentDetails_Click() {
        FrameAgentCommVisible = true;
        emit changed();
    }
    void cmdAgentOk_Click() {
        FrameAgentCommVisible = false;
        emit changed();
    }
    void cmdAlert_Click();
    // The communication page with the user and folder; invalid when QelCommURL is empty or not
    // an http or https address.
    QUrl communicationUrl() const;
    void cmdCommunication_Click();

    // ---- Look-ups ----
    QString GetFolderStatus(const QString &FolderNo) const;
    QString GetFolderAGAINST(const QString &FolderNo) const;
    bool GetInvStatusfromFolderPricedetails(const QString &FolderNo, qint64 ItemNo) const;
    platform::Money FindTaxRateFromTaxNo(qint64 TaxNo) const;

signals:
    // Boxes, lists or flags changed: the view reads them again.
    void changed();

private:
    // The values both saves read from this window.
    void readWindowValues(InvoiceWindowValues &in) const;
    void boxChanged(const QString &control);
    void sellChanged();
    void commissionChanged();
    void creditAmountChanged();
    void showAgentFrameAmounts(const platform::Money &commission);
    void loadHeader(const QString &FolderNo);
    void loadPayments(const QString &FolderNo);
    void fillLines(const QString &FolderNo);
    platform::Answer say(qint64 id, platform::Buttons buttons = platform::Buttons::Ok) const;
    bool refundR() const;
    bool refundOrPartial() const;
    QString folderNumberShown() const;
    void setAutoSuccess(bool value);
    TravelInvoiceContext saveContext() const;
    // Shows a refusal of the save; true when the user accepted a question and the save goes on.
    bool showSaveRefusal(const SaveRefusal &r);
    void finishInvoiceSave(const InvoiceFolderContext &folder, const TravelInvoiceResult &result,
                           qint64 savedMessage, const QString &savedText);
    void showSaveFailure(const platform::UserError &e);
    QString templateFolder() const;

    InvoiceWindowKind kind_;
    InvoiceWindowContext context_;
    InvoiceWindowPorts ports_;
    QPointer<folder::FolderWindow> folder_;
    QHash<QString, QString> boxes_;
    bool sellChanging_ = false;
    bool commissionChanging_ = false;
};

} // namespace tarvik::travel::invoicing
