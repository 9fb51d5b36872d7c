#pragma once

#include "company/ModuleTree.h"

#include <QDialog>
#include <QHash>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::company::forms {

// "Modules": the module tree on the left (nodes keyed "N" + MID), the children of the chosen
// node on the right. New, Edit and Delete (toolbar and the pop-up menus "mnuModulesTree" and
// "mnuModulesList") need the module-tree right; without it they say "Access Denied!". One
// module is added or edited in FMDetails, which hands it back in the public variables.
class FModules : public QWidget {
    Q_OBJECT
public:
    explicit FModules(QWidget *parent = nullptr);

    // 1 proposes a child of the selected node and opens the dialog; any other number stores the
    // module the dialog handed over.
    Q_INVOKABLE void fnNewModule(int status);
    // 1 edits the selected node, 2 the selected list item; 3 stores the edit of a list item,
    // any other number the edit of a node.
    Q_INVOKABLE void fnEditModule(int status);
    Q_INVOKABLE void fnTreeDelete();
    Q_INVOKABLE void fnListDelete();
    // Up: the parent's level.
    void goUp();

    QString sNewKey, sNewText, sCont, sOForm, sContIndex;

    QToolBar *Toolbar1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QListWidget *ListView1 = nullptr;

    QTreeWidgetItem *node(const QString &mid) const { return nodes_.value(mid); }
    // Shows the children of a node in the list and selects the node.
    void showChildren(const QString &mid);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool allowed();
    void buildTree();
    QTreeWidgetItem *addNode(const ModuleRow &row);
    QString selectedMid() const;
    QString selectedListMid() const;
    void openDetails(const QString &mode, const ModuleRow &row, bool childless);
    ModuleRow handedOver() const;
    void deleteModule(const QString &mid, const QString &name);
    void rekey(const QString &oldMid, const ModuleRow &row);

    QHash<QString, QTreeWidgetItem *> nodes_;
    QString acting_; // the MID acted on by New (the parent) or Edit (the module)
    QString listed_; // the node whose children the list shows
};

// "Modules": the dialog in which one module is added ("A") or edited ("E" a node, "EL" a list
// item). Its form list offers the registry's forms and "FAlert"; the control list the controls
// of the chosen form.
class FMDetails : public QDialog {
    Q_OBJECT
public:
    explicit FMDetails(QWidget *parent = nullptr);

    void BtnSave_Click();
    void BtnCancel_Click();
    // Fills ComCont with the controls of the form named in ComOForm.
    void fillControls();

    QString mode;   // "A", "E", "EL"
    QString oldMid; // the module edited
    bool childless = false;

    QLineEdit *TxtMID = nullptr;
    QLineEdit *TxtModu = nullptr;
    QComboBox *ComOForm = nullptr;
    QComboBox *ComCont = nullptr;
    QLineEdit *TxtContIndex = nullptr;
    QComboBox *ComType = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

    void reject() override { BtnCancel_Click(); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tarvik::company::forms
