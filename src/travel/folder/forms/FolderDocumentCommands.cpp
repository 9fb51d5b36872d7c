// The folder window's Delete button, its refund frame and what its document buttons open.
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/folder/forms/FDoc.h"
#include "travel/folder/forms/FFolder.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::travel::folder::forms {

namespace {

// The same name registers the frame and finds it again in the refundDate command, so both must use
// this constant.
const QString kRefundDateFrame = QStringLiteral("FrmRefundDate");

// With `load` set the registry is asked for the form itself, otherwise only for one already
// loaded. A form that is not an invoice window gives null, just like a missing one.
core::FolderInvoiceWindow *invoiceWindow(const QString &name, bool load) {
    auto &forms = core::FormRegistry::instance();
    QWidget *w = load ? forms.form(name) : forms.loadedForm(name);
    return w ? qobject_cast<core::FolderInvoiceWindow *>(w) : nullptr;
}

// The invoice interface is not itself a widget type here, so this casts across to the QWidget side
// of the same object; null stays null.
QWidget *asWidget(core::FolderInvoiceWindow *window) {
    return dynamic_cast<QWidget *>(window);
}

// The invoice window `name` loaded with the folder and shown; null when it cannot be had.
core::FolderInvoiceWindow *showInvoiceWindow(const QString &name, const QString &folderNo) {
    auto *window = invoiceWindow(name, true);
    if (!window)
        return nullptr;
    // The folder is selected before the window is shown, so it does not first appear with another
    // folder's details.
    window->SelectFolderDetails(folderNo);
    if (QWidget *w = asWidget(window))
        w->show();
    return window;
}

// Save and Esc of the invoice window `name`, when it is loaded.
void saveInvoiceWindow(const QString &name) {
    // Asking without loading matters: a save with no window open does nothing instead of creating
    // one and saving it empty.
    if (auto *window = invoiceWindow(name, false))
        window->BtnSave_Click();
}
void closeInvoiceWindow(const QString &name) {
    if (auto *window = invoiceWindow(name, false))
        window->closeAsEscape();
}

void setAccountPanel(const QString &text) {
    if (auto *main = core::rt().mainWindow)
        main->setPanelText(4, text);
}

// Builder handed to FDetails by registerRefundDateFrame. The frame belongs to `details`, which is
// also the context of the OK connection, so the handler cannot run after the form is gone.
QWidget *buildRefundDateFrame(FDetails &details) {
    auto *frame = new QFrame(&details);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *label =
        new QLabel(QStringLiteral("Enter the date you want to Refund the folder:"), frame);
    auto *picker = core::namedChild<QDateEdit>(frame, QStringLiteral("dtpRefundDate"));
    picker->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    picker->setCalendarPopup(true);
    auto *ok = core::namedChild<QPushButton>(frame, QStringLiteral("cmdRefundDateOK"),
                                             QStringLiteral("OK"));
    auto *layout = new QHBoxLayout(frame);
    layout->addWidget(label);
    layout->addWidget(picker);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &details, [&details, picker] {
        // The date is taken from the picker before unload, which may take the picker with it.
        // Without a folder window the date is dropped, but the form still closes.
        if (FolderWindow *folder = folderWindowOf())
            folder->vsRefundINVDate = platform::dates::toDisplay(picker->date());
        details.unload();
    });
    return frame;
}

} // namespace

// Opens the sales window and fills it as if the user had typed the return. The customer goes into
// two boxes, and nothing happens when FSales is not a sales document window.
void openSalesReturn(const QString &selection, const QString &customer, const QString &partyCode,
                     const QString &billNo) {
    QWidget *sales = core::FormRegistry::instance().form(QStringLiteral("FSales"));
    auto *window = qobject_cast<core::SalesDocumentWindow *>(sales);
    if (!window)
        return;
    sales->show();
    sales->raise();
    for (const auto &[control, text] :
         {std::pair{"txtVrType", QStringLiteral("11")}, std::pair{"txtSelection", selection},
          std::pair{"txtCust", customer}, std::pair{"txtCust1", customer},
          std::pair{"txtCustId", partyCode}, std::pair{"txtSalesBillNo", billNo}})
        core::writeText(sales, QString::fromLatin1(control), text);
    // 13 is the Enter key. It is replayed only after every box is written, since the handler works
    // on the window as it then stands.
    window->txtSalesBillNo_KeyDown(13, 0);
}

void registerRefundDateFrame() {
    FDetails::registerDetailsFrame(kRefundDateFrame, buildRefundDateFrame);
}

// Needs the window's layout, BtnCancel and model_ to exist already. It should run once per window:
// a second call would append another three buttons to cmdPaRe and connect every handler again.
void FFolder::installDocumentCommands() {
    BtnDelete =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnDelete"), QStringLiteral("&Delete"));
    BtnDelete->setAutoDefault(false);
    // Cancel may sit in any nested box layout, so each is searched; indexOf gives -1 where it is
    // absent. With Cancel at position 2, Delete takes 2 and Cancel moves to 3.
    for (auto *box : layout()->findChildren<QBoxLayout *>())
        if (const int at = box->indexOf(BtnCancel); at >= 0) {
            box->insertWidget(at, BtnDelete);
            break;
        }
    connect(BtnDelete, &QPushButton::clicked, this, &FFolder::BtnDelete_Click);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("FrmReCan"));
    frame->setProperty("Index", 0);
    frame->setFrameShape(QFrame::StyledPanel);
    // The frame floats over the window's other controls, which would show through without a filled
    // background.
    frame->setAutoFillBackground(true);
    frame->setWindowTitle(QStringLiteral("Partial Refund/Refund/Cancel"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QLabel(QStringLiteral("Partial Refund/Refund/Cancel"), frame));
    frameLayout->addWidget(new QLabel(
        QStringLiteral("Do you want to Partial Refund/Refund/Cancel the folder:"), frame));
    auto *buttons = new QHBoxLayout;
    // The position of a caption is the index passed to cmdPaRe_Click: 0 partial refund, 1 refund,
    // 2 delete. Reordering them would change what each button does.
    const char *const captions[] = {"Partial Refund", "Refund", "Delete"};
    for (int i = 0; i < 3; ++i) {
        auto *b = core::namedChild<QPushButton>(frame, QStringLiteral("cmdPaRe"),
                                                QString::fromLatin1(captions[i]));
        b->setProperty("Index", i);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        cmdPaRe.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdPaRe_Click(i); });
    }
    frameLayout->addLayout(buttons);
    // No layout of the window sizes this frame, so it takes its own size here; the centring below
    // relies on it.
    frame->adjustSize();
    frame->hide();
    FrmReCan = frame;
    // The model's flag decides whether the frame shows. It is centred at each state change while
    // visible: in a window 1000 wide a frame of 300 goes to x = 350.
    connect(model_.get(), &FolderWindow::stateChanged, frame, [this, frame] {
        frame->setVisible(model_->FrmReCanVisible);
        if (model_->FrmReCanVisible) {
            frame->move((width() - frame->width()) / 2, (height() - frame->height()) / 2);
            frame->raise();
        }
    });

    addKeyHandler([this](int KeyCode, int Shift) {
        // Esc is taken only while the refund frame is up; otherwise the handler returns false and
        // leaves the key alone. The flag is cleared along with the frame, or the next stateChanged
        // would show it again.
        if (KeyCode == 27 && Shift == 0 && model_->FrmReCanVisible) {
            model_->FrmReCanVisible = false;
            applyState();
            FrmReCan->hide();
            return true;
        }
        if (KeyCode == 'D' && Shift == 4) {
            BtnDelete_Click();
            return true;
        }
        return false;
    });

    // The model opens other windows through these callbacks, so it need not know the form classes.
    // Those that report a bool tell it whether the window could be had.
    auto &windows = model_->documentWindows;
    windows.accountPanel = setAccountPanel;
    windows.documents = [](const QString &) {
        auto *doc =
            qobject_cast<FDoc *>(core::FormRegistry::instance().form(QStringLiteral("FDoc")));
        if (!doc)
            return;
        doc->ufSelectDetails();
        doc->show();
        doc->raise();
    };
    windows.receipts = [this](bool customer) {
        QWidget *ageing = core::FormRegistry::instance().form(QStringLiteral("FAgeIng"));
        if (!ageing)
            return;
        const FolderWindow &m = *model_;
        // The cast to a whole number drops any decimals, and writing it back gives a plain code
        // without leading zeros.
        const QString partyCode =
            QString::number(qint64(core::leadingNumber(m.box(QStringLiteral("txtPartyCode")))));
        // The receipts window's own opener fills its boxes, options and tab for the folder.
        QMetaObject::invokeMethod(ageing, "openForFolder", Q_ARG(bool, customer),
                                  Q_ARG(QString, m.box(QStringLiteral("txtFolder"))),
                                  Q_ARG(QString, m.box(QStringLiteral("txtPartyUserCode"))),
                                  Q_ARG(QString, m.box(QStringLiteral("txtCustomerName"))),
                                  Q_ARG(QString, partyCode));
        ageing->show();
        ageing->raise();
    };
    windows.purchase = [] {
        QWidget *purchase = core::FormRegistry::instance().form(QStringLiteral("FPurchFolder"));
        if (!purchase)
            return;
        // The window is shown before its boxes are set, and each box is looked up by name and
        // skipped if absent. Focus comes last so the user can start typing the invoice number.
        purchase->show();
        purchase->raise();
        if (auto *mode = purchase->findChild<QComboBox *>(QStringLiteral("cmMode")))
            mode->setCurrentText(QStringLiteral("Credit"));
        if (auto *type = purchase->findChild<QLineEdit *>(QStringLiteral("txtmVrType")))
            type->setText(QStringLiteral("12"));
        if (auto *number = purchase->findChild<QLineEdit *>(QStringLiteral("TxtINVNO")))
            number->setFocus();
    };
    windows.packageInvoice = [](const QString &folderNo) {
        showInvoiceWindow(QStringLiteral("FInvPackage"), folderNo);
    };
    windows.invoice = [](const QString &folderNo) {
        // This has to come before saveInvoice and closeInvoice, which act only on a window already
        // loaded.
        auto *invoice = showInvoiceWindow(QStringLiteral("FInvoice"), folderNo);
        if (invoice)
            invoice->cmbInvoiceNo_Change();
        return invoice != nullptr;
    };
    windows.saveInvoice = [] { saveInvoiceWindow(QStringLiteral("FInvoice")); };
    windows.closeInvoice = [] { closeInvoiceWindow(QStringLiteral("FInvoice")); };
    windows.packageCredit = [](const QString &folderNo) {
        auto *package = showInvoiceWindow(QStringLiteral("FInvPackage"), folderNo);
        // The lines can be ticked only once the folder has been selected, which showInvoiceWindow
        // has done by now.
        if (package)
            package->tickEveryLine();
        return package != nullptr;
    };
    windows.savePackage = [] { saveInvoiceWindow(QStringLiteral("FInvPackage")); };
    windows.closePackage = [] { closeInvoiceWindow(QStringLiteral("FInvPackage")); };
    windows.salesReturn = openSalesReturn;
    windows.refundDate = [](const QDate &proposed) {
        // FDetails must already be loaded with this frame, otherwise the request is dropped. The
        // proposed date is set before the frame is shown; the OK button later writes the chosen
        // one to vsRefundINVDate.
        FDetails *details = FDetails::loaded();
        if (!details || !details->frame(kRefundDateFrame))
            return;
        if (auto *picker = details->frame(kRefundDateFrame)
                               ->findChild<QDateEdit *>(QStringLiteral("dtpRefundDate")))
            picker->setDate(proposed);
        details->showFrame(kRefundDateFrame);
    };
}

// The model does the work, and applyState afterwards brings the window in line with it.
// cmdPaRe_Click follows the same order.
void FFolder::BtnDelete_Click() {
    model_->BtnDelete_Click();
    applyState();
}

void FFolder::cmdPaRe_Click(int Index) {
    model_->cmdPaRe_Click(Index);
    applyState();
}

QString FFolder::GetFolderStatus(const QString &folderNo) const {
    return model_->GetFolderStatus(folderNo);
}

} // namespace tarvik::travel::folder::forms
