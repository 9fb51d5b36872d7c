#pragma once

#include "core/ui/FormContracts.h"
#include "travel/invoicing/InvoiceWindowModel.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::travel::invoicing::forms {

class FrameMode;

// The widgets both invoice windows share, over one InvoiceWindowModel: every control carries its
// given name, the boxes hand what the user types to the model and show what it computed.
// FInvoice and FInvPackage only choose the kind, the caption and their own buttons.
class InvoiceForm : public QWidget,
                    public core::FolderInvoiceWindow,
                    public core::TravelInvoiceWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::FolderInvoiceWindow tarvik::core::ui::TravelInvoiceWindow)
public:
    InvoiceForm(InvoiceWindowKind kind, const QString &name, const QString &caption,
                QWidget *parent = nullptr);
    ~InvoiceForm() override;

    InvoiceWindowModel &model() { return *model_; }

    // The folder window's contract.
    void SelectFolderDetails(const QString &folderNo) override;
    void cmbInvoiceNo_Change() override;
    void tickEveryLine() override;
    void BtnSave_Click() override;
    void closeAsEscape() override;

    // The reports' drill-down.
    bool showFolderInvoice(const QString &folderNo, qint64 invoiceNo) override;

    // The return rows' runs.
    Q_INVOKABLE void lstFolder_Click();

    QComboBox *cmbInvoiceNo = nullptr;
    QComboBox *cmMode = nullptr;
    QComboBox *cmbType = nullptr;
    QTreeWidget *lstFolder = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QGroupBox *FrameAgentComm = nullptr;
    FrameMode *frameMode = nullptr;
    QCheckBox *chkShowAGTCOMONINV = nullptr;
    QCheckBox *chkINVwAirTax = nullptr;
    QCheckBox *ChkItinerary = nullptr;
    QLabel *lblAgentCom = nullptr;
    QPushButton *cmdAgentDetails = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The payment details button: the entry of the chosen mode, a card one for the customer.
    void openPaymentEntry();
    void build();
    QLineEdit *box(const char *name, QWidget *parent, const char *label);
    QPushButton *button(const char *name, QWidget *parent, const QString &caption,
                        const QString &tooltip = {});
    void push();
    void pushLines();
    void boxEdited(const QString &name, const QString &text);
    void lineChanged(QTreeWidgetItem *item, int column);
    void openPickList(const InvoicePickList &list, QWidget *beside);
    void refreshFolderWindow();

    std::unique_ptr<InvoiceWindowModel> model_;
    QHash<QString, QLineEdit *> boxes_;
    QPushButton *hdate_ = nullptr;
    bool pushing_ = false;
};

} // namespace tarvik::travel::invoicing::forms
