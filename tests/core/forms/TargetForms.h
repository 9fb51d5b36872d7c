#pragma once

#include "core/ui/FormContracts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QVariantList>
#include <QWidget>

namespace tarvik::test {

// Forms of later subsystems as the alert windows and the pop-up menus reach them: the given
// controls and members, each call recorded.
class TargetForm : public QWidget {
    Q_OBJECT
public:
    explicit TargetForm(const QString &name) {
        setObjectName(name);
        layout_ = new QVBoxLayout(this);
    }
    template <typename W> W *add(const QString &name) {
        auto *w = new W(this);
        w->setObjectName(name);
        layout_->addWidget(w);
        return w;
    }
    QStringList calls;

private:
    QVBoxLayout *layout_;
};

// The folder window: txtFolder and fnSelectFolderDetails.
class FolderForm : public TargetForm {
    Q_OBJECT
public:
    FolderForm() : TargetForm(QStringLiteral("FFolder")) {
        txtFolder = add<QLineEdit>(QStringLiteral("txtFolder"));
    }
    Q_INVOKABLE void fnSelectFolderDetails(const QString &folderNo) {
        calls << QStringLiteral("fnSelectFolderDetails ") + folderNo;
        txtFolder->setText(folderNo);
    }
    QLineEdit *txtFolder;
};

// A list window (FList or FInvList): the list ListV counts the Enter keys it gets, the refresh
// button pct2 its presses; the refresh members press it.
class ListForm : public TargetForm {
    Q_OBJECT
public:
    explicit ListForm(const QString &name) : TargetForm(name) {
        ListV = add<QListWidget>(QStringLiteral("ListV"));
        pct2 = add<QPushButton>(QStringLiteral("pct2"));
        connect(pct2, &QPushButton::clicked, this, [this] { ++refreshPresses; });
        ListV->installEventFilter(this);
    }
    Q_INVOKABLE void FListRefresh() { pct2->click(); }
    Q_INVOKABLE void FinvListRefresh() { pct2->click(); }
    Q_INVOKABLE void InvlistRefresh() { pct2->click(); }
    Q_INVOKABLE void CsutActivity_flist() { calls << QStringLiteral("CsutActivity_flist"); }
    Q_INVOKABLE void CallGrdTransDoubleClick() {
        calls << QStringLiteral("CallGrdTransDoubleClick");
    }

    QListWidget *ListV;
    QPushButton *pct2;
    int refreshPresses = 0;
    int listEnters = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == ListV && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ++listEnters;
        }
        return TargetForm::eventFilter(watched, event);
    }
};

// The statement window of the last balances.
class StatementForm : public TargetForm, public core::PartyLastBalanceWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::PartyLastBalanceWindow)
public:
    StatementForm() : TargetForm(QStringLiteral("FInvStateMent")) {
        lblRptMainHead = add<QLabel>(QStringLiteral("lblRptMainHead"));
        lblAsOn = add<QLabel>(QStringLiteral("lblAsOn"));
    }
    void DisplayLastBalanceParty(int kind, const QDate &on) override {
        calls << QStringLiteral("DisplayLastBalanceParty");
        partyKind = kind;
        asOn = on;
    }
    QLabel *lblRptMainHead;
    QLabel *lblAsOn;
    int partyKind = -1;
    QDate asOn;
};

// The membership form: txtPartyCode.
class MemberForm : public TargetForm {
    Q_OBJECT
public:
    MemberForm() : TargetForm(QStringLiteral("FMemberDetails")) {
        txtPartyCode = add<QLineEdit>(QStringLiteral("txtPartyCode"));
    }
    QLineEdit *txtPartyCode;
};

// The party record and account wizard: the phone and e-mail choosers.
class RecordForm : public TargetForm {
    Q_OBJECT
public:
    explicit RecordForm(const QString &name) : TargetForm(name) {}
    Q_INVOKABLE void fuPhones(const QString &kind) { calls << QStringLiteral("fuPhones ") + kind; }
    Q_INVOKABLE void fuEmails(const QString &kind) { calls << QStringLiteral("fuEmails ") + kind; }
};

} // namespace tarvik::test
