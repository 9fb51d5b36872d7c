#pragma once

#include "core/ui/FormRegistry.h"

#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvik::test {

// Stand-ins for the voucher forms a report row opens: their given boxes, and members that note
// what they were asked. The transaction form finds the vouchers listed in `known`.
class VoucherFormStandIn : public QWidget {
    Q_OBJECT
public:
    VoucherFormStandIn(const QString &name, const QStringList &boxes) {
        setObjectName(name);
        auto *layout = new QVBoxLayout(this);
        for (const QString &b : boxes) {
            auto *e = new QLineEdit(this);
            e->setObjectName(b);
            layout->addWidget(e);
        }
    }
    QString text(const QString &box) const { return findChild<QLineEdit *>(box)->text(); }

    QStringList calls;
    QList<qint64> known;

    Q_INVOKABLE void DisplayDetails(qint64 number, int type) {
        calls << QStringLiteral("DisplayDetails %1 %2").arg(number).arg(type);
        findChild<QLineEdit *>(QStringLiteral("txtFind"))
            ->setText(known.contains(number) ? QStringLiteral("True") : QStringLiteral("False"));
    }
    Q_INVOKABLE void DisplayJournalDetails(qint64 number) {
        calls << QStringLiteral("DisplayJournalDetails %1").arg(number);
        findChild<QLineEdit *>(QStringLiteral("txtFind"))
            ->setText(known.contains(number) ? QStringLiteral("True") : QStringLiteral("False"));
    }
    Q_INVOKABLE void DisplayBankTransaction(qint64 number, int type) {
        calls << QStringLiteral("DisplayBankTransaction %1 %2").arg(number).arg(type);
        findChild<QLineEdit *>(QStringLiteral("txtFind"))
            ->setText(known.contains(number) ? QStringLiteral("True") : QStringLiteral("False"));
    }
    Q_INVOKABLE void txtVouNo_KeyDown(int keyCode, int shift) {
        calls << QStringLiteral("receipt %1 key %2 %3")
                     .arg(text(QStringLiteral("txtVouNo")))
                     .arg(keyCode)
                     .arg(shift);
    }
    Q_INVOKABLE void txtVNoPay_KeyDown(int keyCode, int) {
        calls << QStringLiteral("payment %1 key %2")
                     .arg(text(QStringLiteral("txtVNoPay")))
                     .arg(keyCode);
    }
};

// Registers a stand-in transaction form under "FTran" that finds the vouchers `known`; `slot`
// receives it when it is made.
inline void registerTransactionStandIn(VoucherFormStandIn *&slot, const QList<qint64> &known) {
    core::FormRegistry::instance().registerForm(QStringLiteral("FTran"), [&slot, known] {
        slot = new VoucherFormStandIn(
            QStringLiteral("FTran"),
            {QStringLiteral("mVrType"), QStringLiteral("txtRecVouNo"), QStringLiteral("txtFind")});
        slot->known = known;
        return slot;
    });
}

} // namespace tarvik::test
