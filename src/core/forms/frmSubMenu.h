#pragma once

#include "core/ui/CallerKeyedReturn.h"

#include <QMap>
#include <QWidget>
#include <vector>

class QAction;
class QMenu;

namespace tarvik::core::forms {

// The hidden form that holds every context menu of the explorers, the module tree and the
// record forms. A form shows one of them by name:
//
//     invokeMember(GetFormByName("frmSubMenu"), "ShowPopup", {"cust"});
//
// Each entry acts on the form it serves by name (registry, invokable members, controls by
// objectName) and does nothing while that form is not part of the program.
//
// Members the entries call, as the owning forms must offer them (Q_INVOKABLE):
//   FList.FListRefresh(), FList.CsutActivity_flist()
//   FInvList.FinvListRefresh(), FInvList.InvlistRefresh(), FInvList.CallGrdTransDoubleClick()
//   FInvRecord.fnSelectRecord(), FInvRecord.FRecordTransactionSummary(product code)
//   FInvStateMent: PartyLastBalanceWindow (core/ui/FormContracts.h), the last balances by party
//       kind as on the report date
//   FSales.SetSalesPosting()
//   FModules.fnNewModule(status), fnEditModule(status), fnTreeDelete(), fnListDelete()
//   FRecord and FMWizard: fuPhones(kind), fuEmails(kind)
//   FPassenger: selTel(kind), selMail(kind), selTel1(kind), selMail1(kind)
class frmSubMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmSubMenu(QWidget *parent = nullptr);

    // Pops up the menu (or sub-menu) of that name at the mouse. A list may name the kind its
    // panel reads instead ("Customer", "SOP"); nothing for any other name ("Folder").
    Q_INVOKABLE void ShowPopup(const QString &menuName);

    // The menus and entries by their names.
    QMenu *menu(const QString &name) const { return menus_.value(name); }
    QAction *entry(const QString &name) const { return entries_.value(name); }

    // The menu a list shows for the account kind in panel 4 ("" for no menu), and for the item
    // kind in panel 6.
    static QString accountMenu(const QString &accountKind);
    static QString itemMenu(const QString &itemKind);

    // The controls and members of other forms that the entries reach, each with its form.
    struct TargetUse {
        QString form;
        ReachedName name;
        QString entry;
    };
    static std::vector<TargetUse> targetUses();

private:
    QMap<QString, QMenu *> menus_;
    QMap<QString, QAction *> entries_;
};

} // namespace tarvik::core::forms
