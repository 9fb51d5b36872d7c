#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// Stands in for the voucher form a drill-down opens: records the display members it was asked to
// run and says in txtFind whether it found the voucher.
class VoucherFormStandIn : public QWidget {
    Q_OBJECT
public:
    explicit VoucherFormStandIn(bool finds) : finds_(finds) {
        setObjectName("FTran");
        txtFind = new QLineEdit(this);
        txtFind->setObjectName("txtFind");
        txtRecVouNo = new QLineEdit(this);
        txtRecVouNo->setObjectName("txtRecVouNo");
    }
    Q_INVOKABLE void DisplayJournalDetails(qint64 number) {
        calls << QString("DisplayJournalDetails(%1)").arg(number);
        txtFind->setText(finds_ ? "True" : "False");
    }
    QLineEdit *txtFind = nullptr;
    QLineEdit *txtRecVouNo = nullptr;
    QStringList calls;

private:
    bool finds_;
};
