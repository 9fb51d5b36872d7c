#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace tarvik::test {

// A document form of another subsystem, standing in for it in the explorers' tests: the boxes the
// explorers write, the members they call, each call, each Enter a box receives and each showing
// recorded in one list ("FSales.Enter txtInvNo 12").
class DocumentFormStandIn : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool ShowProject MEMBER ShowProject)
public:
    explicit DocumentFormStandIn(const QString &name) {
        setObjectName(name);
        for (const char *box : {"txtVrType", "txtInvNo", "txtmVrType", "TranID", "cmMode",
                                "txtVouNo", "txtVNoPay", "DtpDate", "lblRptMainHead"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(box));
            e->installEventFilter(this);
        }
    }
    QString text(const char *box) const {
        return findChild<QLineEdit *>(QString::fromLatin1(box))->text();
    }
    Q_INVOKABLE void fnSelectServiceDetails(const QString &number, int type) {
        calls() << objectName() +
                       QStringLiteral(".fnSelectServiceDetails %1 %2").arg(number).arg(type);
    }
    Q_INVOKABLE void ZoomingAgeing(int type) {
        calls() << objectName() + QStringLiteral(".ZoomingAgeing %1").arg(type);
    }
    static QStringList &calls() {
        static QStringList all;
        return all;
    }
    bool ShowProject = true;

protected:
    void showEvent(QShowEvent *event) override {
        QWidget::showEvent(event);
        calls() << objectName() + QStringLiteral(".shown");
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            calls() << objectName() + QStringLiteral(".Enter ") + watched->objectName() + u' ' +
                           static_cast<QLineEdit *>(watched)->text();
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace tarvik::test
