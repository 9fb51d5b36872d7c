#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace tarvik::test {

// A record form of a later subsystem, standing in for it in the explorer's tests: the key boxes
// the explorer writes and the members it calls, each call recorded with its arguments.
class RecordFormStandIn : public QWidget {
    Q_OBJECT
public:
    explicit RecordFormStandIn(const QString &name) {
        setObjectName(name);
        for (const char *box : {"TxtINVNO", "txtHID", "txtPRTYCODE", "txtPID", "txtVer"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(box));
        }
    }
    Q_INVOKABLE void fnSelectFolderDetails(const QString &folderNo) {
        calls() << objectName() + QStringLiteral(".fnSelectFolderDetails ") + folderNo;
    }
    Q_INVOKABLE void txtInvNo_KeyDown(int key, int shift) {
        calls() << objectName() + QStringLiteral(".txtInvNo_KeyDown %1 %2 ").arg(key).arg(shift) +
                       findChild<QLineEdit *>(QStringLiteral("TxtINVNO"))->text();
    }
    Q_INVOKABLE void SelectRoomRate() {
        auto *hid = findChild<QLineEdit *>(QStringLiteral("txtHID"));
        calls() << objectName() + QStringLiteral(".SelectRoomRate ") + hid->text() + u' ' +
                       hid->property("Tag").toString();
    }
    Q_INVOKABLE void SelectDetails(qint64 version) {
        calls() << objectName() + QStringLiteral(".SelectDetails %1").arg(version);
    }
    static QStringList &calls() {
        static QStringList all;
        return all;
    }
};

} // namespace tarvik::test
