/*
 * Connects card payment to the receipts and payments window and registers the card windows and
 * commands. An FAgeIng gets hooks for opening the card dialog, asking whether an entry is pending
 * and dropping it after a save. These hooks share the ClassCredit singleton, whose count alone
 * decides between showing an entry again and starting a blank one. Posting goes through a separate
 * process-wide hook in AgeingPosters.
 */
#include "accounts/cashbank/ClassCredit.h"
#include "accounts/cashbank/forms/FAgeIng.h"
#include "accounts/cashbank/forms/FCard.h"
#include "accounts/cashbank/forms/FCreditCard.h"
#include "accounts/cashbank/forms/FCustCard.h"
#include "accounts/cashbank/forms/Register.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"

#include <QEvent>
#include <QLineEdit>

namespace tarvik::accounts::cashbank::forms {

using core::rt;

namespace {

FCustCard *cardDialog() {
    return qobject_cast<FCustCard *>(core::GetFormByName(QStringLiteral("FCustCard")));
}

// The receipts and payments window's card button: the pending entry again, or the dialog
// prepared for a new one.
void openCardDialog(AgeingWindow &w) {
    // Without the dialog the button does nothing, and the caller is not told.
    FCustCard *d = cardDialog();
    if (!d)
        return;
    ClassCredit &cards = ClassCredit::instance();
    d->setProperty("Tag", w.accountKind);
    // The last entry is addressed by the count itself: with one pending entry this is
    // SelectDetails(1), and cardSaved removes it by the same index.
    if (cards.count() > 0) {
        cards.SelectDetails(cards.count());
        d->txtVrType->setText(w.txtVrType);
    } else {
        // Anything but CardReceipt, including text that toInt turns into 0, takes the number and
        // date from the payment side.
        const bool receipt = w.txtVrType.toInt() == CardReceipt;
        d->txtVrType->setText(w.txtVrType);
        d->txtInvoiceNo->setText(receipt ? w.txtVouNo : w.txtVNoPay);
        d->txtInvoiceType->setText(w.txtVrType);
        // The date is parsed and written back to give it the display form; text that does not
        // parse goes into the box unchanged.
        const QDate date = platform::dates::parseDisplay(receipt ? w.DtpDate : w.DtpDatePay);
        d->txtDate->setText(date.isValid() ? platform::dates::toDisplay(date)
                                           : (receipt ? w.DtpDate : w.DtpDatePay));
        const QString working = platform::dates::toDisplay(rt().vdProgramDate);
        d->txtValidFrom->setText(working);
        d->txtValidTo->setText(working);
        for (QLineEdit *box : {d->txtCardName, d->txtCustomer, d->txtCardType, d->txtCardNumber,
                               d->txtSecurityCode, d->txtAmount, d->txtCommission, d->txtAuthCode})
            box->clear();
    }
    d->showModal();
}

// When the receipts and payments window closes, the hidden card dialog unloads at its next close.
class CardDialogRelease : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A window with WA_DeleteOnClose sends Close and later DeferredDelete, so this block can
        // run twice for one closing. A card dialog still on screen is left alone.
        if (event->type() == QEvent::Close || event->type() == QEvent::DeferredDelete) {
            auto *d = qobject_cast<FCustCard *>(
                core::FormRegistry::instance().loadedForm(QStringLiteral("FCustCard")));
            if (d && !d->isVisible()) {
                d->FrmI = 0;
                int cancel = 0;
                d->Form_Unload(cancel);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void registerCardPayments() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(QStringLiteral("FCard"), [] { return new FCard; });
    forms.registerForm(QStringLiteral("FCreditCard"), [] { return new FCreditCard; });
    forms.registerForm(QStringLiteral("FCustCard"), [] { return new FCustCard; });
    // The receipts and payments window with its card method plugged in.
    forms.registerForm(QStringLiteral("FAgeIng"), [] {
        // The constructor has already run Form_Load when the hooks are set, so nothing in there
        // can rely on them.
        auto *f = new FAgeIng;
        AgeingWindow &w = f->window();
        w.cardDialog = openCardDialog;
        w.cardPending = [] { return ClassCredit::instance().count() > 0; };
        w.cardSaved = [] {
            ClassCredit &cards = ClassCredit::instance();
            cards.RemoveItem(cards.count());
        };
        // The window is the filter's parent and so deletes it.
        f->installEventFilter(new CardDialogRelease(f));
        return f;
    });
    // The user id is read when a voucher is posted, not at registration, so a later change of user
    // is picked up.
    AgeingPosters::instance().card = [](const platform::Db &db, const core::YearContext &year,
                                        AgeingVoucher &v) {
        return postAgeingCard(db, year, v, rt().viUID);
    };

    // The account explorer's toolbar menu entries "CreditMaster" and "CreditCard".
    auto &commands = core::CommandRegistry::instance();
    // The names cross here: creditMaster opens FCreditCard as an ordinary window, while the next
    // command, creditCard, opens FCard modally.
    commands.add(
        QStringLiteral("accounts.cashbank.creditMaster"),
        [](core::CommandShell &shell) { shell.showForm(QStringLiteral("FCreditCard")); },
        {QStringLiteral("FCreditCard")}, QStringLiteral("05.07.01"));
    commands.add(
        QStringLiteral("accounts.cashbank.creditCard"),
        [](core::CommandShell &shell) { shell.showModal(QStringLiteral("FCard")); },
        {QStringLiteral("FCard")}, QStringLiteral("05.07.02"));
}

} // namespace tarvik::accounts::cashbank::forms
