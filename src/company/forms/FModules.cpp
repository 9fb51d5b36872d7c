/*
 * Shows the module tree beside a list of one node's children, and adds, edits and deletes modules
 * in the database. nodes_ maps MIDs to tree items and has to follow every change of the tree.
 * Adding and editing take two passes: fnNewModule or fnEditModule notes the module in acting_ and
 * opens FMDetails, whose Save checks the boxes, fills the public variables and calls the same
 * method again with another number to store them. When storing or deleting fails, the method
 * returns before tree and list are touched.
 */
#include "company/forms/FModules.h"

#include "company/forms/AdminRecordForm.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// Tree and list items both carry their MID under this role; lookups go by it and not by the
// caption, so two modules may share a name.
constexpr int midRole = Qt::UserRole;

QString keyOf(const QString &mid) {
    return u'N' + mid;
}

// Takes off one leading "N" and leaves other text alone: "N1.4" and "1.4" both give "1.4".
QString midOfKey(const QString &key) {
    return key.startsWith(u'N') ? key.mid(1) : key;
}

QString itemMid(const QTreeWidgetItem *item) {
    return item ? item->data(0, midRole).toString() : QString();
}

} // namespace

FModules::FModules(QWidget *parent) : QWidget(parent) {
    nameWindow(this, QStringLiteral("FModules"), QStringLiteral("Modules"));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    const auto button = [this](const char *key, const QString &caption, auto slot) {
        QAction *a = Toolbar1->addAction(caption);
        a->setObjectName(QString::fromLatin1(key));
        connect(a, &QAction::triggered, this, slot);
    };
    button("New", QStringLiteral("New"), [this] { fnNewModule(1); });
    // Clicking a toolbar button does not move the keyboard focus, so the list still has it here if
    // it had it before the click; in every other case the tree's node is meant.
    button("Edit", QStringLiteral("Edit"), [this] {
        if (ListView1->hasFocus())
            fnEditModule(2);
        else
            fnEditModule(1);
    });
    button("Delete", QStringLiteral("Delete"), [this] {
        if (ListView1->hasFocus())
            fnListDelete();
        else
            fnTreeDelete();
    });
    button("Up", QStringLiteral("Up"), [this] { goUp(); });

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *split = new QSplitter(this);
    split->addWidget(TreeView1);
    split->addWidget(ListView1);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addWidget(split, 1);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        showChildren(itemMid(item));
        TreeView1->setToolTip(itemMid(item));
        ListView1->setToolTip(QString());
    });
    connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ListView1->setToolTip(item->data(midRole).toString());
    });
    connect(ListView1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showChildren(item->data(midRole).toString()); });
    // The menu form is found by name in the registry and ShowPopup is called through Qt's
    // meta-object system, so its header is not needed. While "frmSubMenu" is not registered, a
    // right click does nothing.
    const auto popup = [](const QString &menu) {
        if (QWidget *f = core::FormRegistry::instance().isRegistered(QStringLiteral("frmSubMenu"))
                             ? core::FormRegistry::instance().form(QStringLiteral("frmSubMenu"))
                             : nullptr)
            QMetaObject::invokeMethod(f, "ShowPopup", Q_ARG(QString, menu));
    };
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [popup] { popup(QStringLiteral("mnuModulesTree")); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [popup] { popup(QStringLiteral("mnuModulesList")); });
    TreeView1->installEventFilter(this);
    ListView1->installEventFilter(this);

    // The tree comes first because showChildren() looks in nodes_ for the node to select and
    // expand.
    buildTree();
    showChildren(RootModuleId);
}

// The parent has to be in nodes_ already; a row whose parent is not found there becomes a
// top-level node.
QTreeWidgetItem *FModules::addNode(const ModuleRow &row) {
    QTreeWidgetItem *parent = nodes_.value(parentModuleId(row.mid));
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    item->setText(0, row.name);
    item->setData(0, midRole, row.mid);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    nodes_.insert(row.mid, item);
    return item;
}

void FModules::buildTree() {
    // Clearing the tree deletes its items, so nodes_ must be emptied with it or it would keep
    // dangling pointers.
    TreeView1->clear();
    nodes_.clear();
    std::vector<ModuleRow> rows;
    if (!core::runGuarded(this, [&] { rows = readModules(rt().voConSystem); }))
        return;
    for (const ModuleRow &row : rows)
        addNode(row); // by MID: every parent comes before its children
    if (QTreeWidgetItem *root = nodes_.value(RootModuleId))
        TreeView1->setCurrentItem(root);
}

// The children are read before the list is cleared, so after a failed read the old rows and
// listed_ still belong together. A MID without a node fills the list but selects nothing.
void FModules::showChildren(const QString &mid) {
    std::vector<ModuleRow> children;
    if (!core::runGuarded(this, [&] { children = childModules(rt().voConSystem, mid); }))
        return;
    ListView1->clear();
    for (const ModuleRow &row : children) {
        auto *item = new QListWidgetItem(row.name, ListView1);
        item->setData(midRole, row.mid);
    }
    listed_ = mid;
    // Selecting in code does not emit itemClicked, so this does not lead back into showChildren().
    if (QTreeWidgetItem *n = nodes_.value(mid)) {
        TreeView1->setCurrentItem(n);
        n->setExpanded(true);
    }
    setWindowTitle(keyOf(mid));
}

void FModules::goUp() {
    QTreeWidgetItem *current = TreeView1->currentItem();
    if (!current || current == TreeView1->topLevelItem(0))
        return;
    // The parent is worked out from the MID, not from the tree item; an empty result means the
    // root.
    const QString parent = parentModuleId(itemMid(current));
    showChildren(parent.isEmpty() ? RootModuleId : parent);
}

QString FModules::selectedMid() const {
    const QString mid = itemMid(TreeView1->currentItem());
    return mid.isEmpty() ? RootModuleId : mid;
}

QString FModules::selectedListMid() const {
    const QListWidgetItem *item = ListView1->currentItem();
    return item ? item->data(midRole).toString() : QString();
}

// The answer starts as false, so a check that fails refuses too. Both passes of an add or edit ask
// here, so the right is tested again before storing.
bool FModules::allowed() {
    bool may = false;
    core::runGuarded(this, [&] { may = mayChangeModuleTree(rt().voConSystem, rt().viUID); });
    if (!may)
        Messages::show(QStringLiteral("Access Denied!"), core::programTitle(), Buttons::Ok,
                       Icon::Critical, this);
    return may;
}

// exec() returns only when the dialog is closed. Save calls back into this object before that, so
// the storing pass runs nested inside this call.
void FModules::openDetails(const QString &mode, const ModuleRow &row, bool childless) {
    FMDetails dialog(this);
    dialog.mode = mode;
    dialog.oldMid = mode == u"A" ? QString() : row.mid;
    dialog.childless = childless;
    dialog.TxtMID->setText(row.mid);
    dialog.TxtModu->setText(row.name);
    // The form must be set before the control and the index: fillControls() empties both of those
    // boxes, and would wipe them if it ran last.
    dialog.ComOForm->setCurrentText(row.form);
    if (!row.form.trimmed().isEmpty())
        dialog.fillControls();
    dialog.ComCont->setCurrentText(row.control);
    dialog.TxtContIndex->setText(row.index);
    dialog.exec();
}

// The values stand in the order MID, name, control, form, index; control comes before form, and
// swapping the two would still compile.
ModuleRow FModules::handedOver() const {
    return {midOfKey(sNewKey).trimmed(), sNewText.trimmed(), sCont.trimmed(), sOForm.trimmed(),
            sContIndex.trimmed()};
}

void FModules::fnNewModule(int status) {
    if (!allowed())
        return;
    // Only 1 opens the dialog. The dialog's Save comes back with 10, which skips this block and
    // stores what handedOver() collects.
    if (status == 1) {
        acting_ = selectedMid();
        QString mid;
        if (!core::runGuarded(this, [&] { mid = nextChildModuleId(rt().voConSystem, acting_); }))
            return;
        const QTreeWidgetItem *parent = nodes_.value(acting_);
        openDetails(
            QStringLiteral("A"),
            {mid, proposedModuleName(parent ? parent->text(0) : QString(), mid), {}, {}, {}}, true);
        return;
    }
    const ModuleRow row = handedOver();
    if (!core::runGuarded(this, [&] { insertModule(rt().voConSystem, row); }))
        return;
    QTreeWidgetItem *item = addNode(row);
    if (item->parent())
        item->parent()->setExpanded(true);
    // The list gets the new row only while it shows the parent's children; the tree gets its node
    // in either case.
    if (listed_ == parentModuleId(row.mid)) {
        auto *li = new QListWidgetItem(row.name, ListView1);
        li->setData(midRole, row.mid);
    }
}

void FModules::fnEditModule(int status) {
    if (!allowed())
        return;
    if (status == 1 || status == 2) {
        const QString mid = status == 1 ? selectedMid() : selectedListMid();
        if (mid.isEmpty())
            return;
        std::optional<ModuleRow> row;
        if (!core::runGuarded(this, [&] { row = readModule(rt().voConSystem, mid); }))
            return;
        acting_ = mid;
        const QTreeWidgetItem *n = nodes_.value(mid);
        // Without a stored row the dialog still opens, with the MID and the tree's caption. A
        // module that has no node counts as childless.
        ModuleRow shown = row.value_or(ModuleRow{mid, n ? n->text(0) : QString(), {}, {}, {}});
        openDetails(status == 1 ? QStringLiteral("E") : QStringLiteral("EL"), shown,
                    !n || n->childCount() == 0);
        return;
    }
    const ModuleRow row = handedOver();
    // acting_ still holds the MID from when the dialog was opened, while row may bring a new one.
    // If "1.4" was changed to "1.7", old is "1.4" and row.mid is "1.7".
    const QString old = acting_;
    if (!core::runGuarded(this, [&] { replaceModule(rt().voConSystem, old, row); }))
        return;
    rekey(old, row);
    (status == 3 ? ListView1 : static_cast<QWidget *>(TreeView1))->setToolTip(row.mid);
}

// Moves one node and its list row to the new MID without reading the tree again. Descendants keep
// their keys, which fits because the dialog unlocks the id box only for a childless module.
void FModules::rekey(const QString &oldMid, const ModuleRow &row) {
    if (QTreeWidgetItem *n = nodes_.take(oldMid)) {
        n->setText(0, row.name);
        n->setData(0, midRole, row.mid);
        nodes_.insert(row.mid, n);
    }
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem *li = ListView1->item(i);
        if (li->data(midRole).toString() == oldMid) {
            li->setText(row.name);
            li->setData(midRole, row.mid);
        }
    }
    // A later store would otherwise look for the MID that has just been replaced.
    acting_ = row.mid;
}

void FModules::deleteModule(const QString &mid, const QString &name) {
    if (!Messages::yes(QStringLiteral("Are you sure you want to delete '") + name + u'\'',
                       QStringLiteral("Confirm Module delete"), this))
        return;
    if (!core::runGuarded(this, [&] { deleteModuleTree(rt().voConSystem, mid); }))
        return;
    const QString parent = parentModuleId(mid);
    QTreeWidgetItem *gone = nodes_.value(mid);
    // The added point keeps siblings apart: deleting "1.2" drops "1.2" and "1.2.3" but not "1.20".
    // The entries go before the items are deleted, so nodes_ never points to a deleted item.
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        if (it.key() == mid || it.key().startsWith(mid + u'.'))
            it = nodes_.erase(it);
        else
            ++it;
    }
    delete gone; // with its subtree
    showChildren(parent.isEmpty() ? RootModuleId : parent);
}

void FModules::fnTreeDelete() {
    if (!allowed())
        return;
    QTreeWidgetItem *current = TreeView1->currentItem();
    if (!current || current == TreeView1->topLevelItem(0))
        return; // the root stays
    deleteModule(itemMid(current), current->text(0));
}

void FModules::fnListDelete() {
    if (!allowed())
        return;
    const QListWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    deleteModule(item->data(midRole).toString(), item->text());
}

// An empty listed_ means no read of children has succeeded yet; activating the window then tries
// the root again.
void FModules::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && listed_.isEmpty())
        showChildren(RootModuleId);
}

// Installed on the tree and the list, so it sees their keys before they do; returning true keeps
// the key from them.
bool FModules::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (watched == ListView1 && key == Qt::Key_Backspace) {
            goUp();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- FMDetails ----

namespace {
QLineEdit *detailBox(QWidget *parent, const char *name) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(100);
    return b;
}

// With NoInsert, text typed into an editable list stays in the box and is not added to the
// choices.
QComboBox *detailCombo(QWidget *parent, const char *name, bool editable) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A module id takes digits, ".", ">" and the editing keys; never two points in a row.
bool refusedInModuleId(const QKeyEvent *e, const QString &text, int cursor) {
    // Arrows, Backspace and Ctrl shortcuts give no single printable character, so they pass.
    const QString typed = e->text();
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return false;
    const QChar c = typed.at(0);
    // With "1." and the cursor at 2 a further point is refused; with "1.2" and the cursor at 3 it
    // is accepted. The test for 0 keeps the index from becoming -1.
    if (c == u'.')
        return cursor > 0 && text.at(cursor - 1) == u'.';
    return !(c.isDigit() || c == u'>');
}
} // namespace

FMDetails::FMDetails(QWidget *parent) : QDialog(parent) {
    nameWindow(this, QStringLiteral("FMDetails"), QStringLiteral("Modules"));
    TxtMID = detailBox(this, "TxtMID");
    TxtMID->setReadOnly(true);
    TxtModu = detailBox(this, "TxtModu");
    ComOForm = detailCombo(this, "ComOForm", true);
    QStringList forms = core::FormRegistry::knownFormNames();
    forms << QStringLiteral("FAlert");
    forms.sort(Qt::CaseInsensitive);
    ComOForm->addItems(forms);
    ComOForm->setCurrentIndex(-1);
    ComCont = detailCombo(this, "ComCont", true);
    TxtContIndex = detailBox(this, "TxtContIndex");
    ComType = detailCombo(this, "ComType", false);
    ComType->addItems({QStringLiteral("All"), QStringLiteral("Label")});
    ComType->setCurrentIndex(0);
    BtnSave = new QPushButton(QStringLiteral("&Save"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    // Enter moves between the boxes here, so neither button may become the one a dialog presses on
    // Enter.
    BtnSave->setAutoDefault(false);
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Module ID"), TxtMID);
    form->addRow(QStringLiteral("Module Name"), TxtModu);
    form->addRow(QStringLiteral("Form Name"), ComOForm);
    form->addRow(QStringLiteral("Control Name"), ComCont);
    form->addRow(QStringLiteral("Control Index"), TxtContIndex);
    form->addRow(QString(), ComType);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &FMDetails::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FMDetails::BtnCancel_Click);
    // The index belongs to the control chosen before. activated comes only from a choice by the
    // user, so the index openDetails() fills in is kept.
    connect(ComCont, &QComboBox::activated, TxtContIndex, &QLineEdit::clear);
    // Has to run after all widgets are created, since later ones would not be filtered.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// An empty form name leaves the control list and the index as they are; any other name empties
// both first, even if no form is found.
void FMDetails::fillControls() {
    const QString name = ComOForm->currentText().trimmed();
    if (name.isEmpty())
        return;
    ComCont->clear();
    TxtContIndex->clear();
    auto &registry = core::FormRegistry::instance();
    // A fresh instance is read and deleted again; a name nobody registered lists nothing.
    std::unique_ptr<QWidget> form(registry.isRegistered(name) ? registry.form(name, true)
                                                              : nullptr);
    if (!form)
        return;
    for (QWidget *control : core::formControls(form.get()))
        ComCont->addItem(control->objectName());
    ComCont->setCurrentIndex(-1);
}

void FMDetails::BtnSave_Click() {
    ModuleRow row{TxtMID->text(), TxtModu->text(), ComCont->currentText(), ComOForm->currentText(),
                  TxtContIndex->text()};
    std::optional<CompanyCheck> refusal;
    if (!core::runGuarded(this, [&] {
            refusal = checkModule(rt().voConSystem, row,
                                  mode == u"A" ? ModuleEdit::Add : ModuleEdit::Edit, oldMid);
        }))
        return;
    if (refusal) {
        // The refusal names the box by its object name, so the names given in the constructor must
        // match. The dialog stays open for another try.
        Messages::inform(refusal->message, refusal->title, this);
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    // openDetails() makes FModules the parent; with another parent, the loaded form of that name
    // is used.
    auto *modules = qobject_cast<FModules *>(parentWidget());
    if (!modules)
        modules = qobject_cast<FModules *>(
            core::FormRegistry::instance().loadedForm(QStringLiteral("FModules")));
    if (modules) {
        // handedOver() takes the "N" off again. All five variables must be set before the call
        // below, which reads them at once.
        modules->sNewKey = u'N' + row.mid.trimmed();
        modules->sNewText = row.name.trimmed();
        modules->sCont = row.control.trimmed();
        modules->sOForm = row.form.trimmed();
        modules->sContIndex = row.index.trimmed();
        // 10 means "store" to both methods; 3 stores too, but puts the new MID in the list's
        // tooltip instead of the tree's.
        if (mode == u"A")
            modules->fnNewModule(10);
        else
            modules->fnEditModule(mode == u"EL" ? 3 : 10);
    }
    accept();
}

// reject() is overridden to come here, so Escape asks the same question. The qualified call
// reaches the base class; a plain reject() would call this method again without end.
void FMDetails::BtnCancel_Click() {
    if (Messages::yes(QStringLiteral("Do you want to Exit this Form?"), core::familyTitle(), this))
        QDialog::reject();
}

void FMDetails::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    TxtModu->setFocus();
}

bool FMDetails::eventFilter(QObject *watched, QEvent *event) {
    // Ctrl+click switches the id box between locked and open. The press is passed on, so the box
    // still places its cursor.
    if (watched == TxtMID && event->type() == QEvent::MouseButtonPress &&
        (static_cast<QMouseEvent *>(event)->modifiers() & Qt::ControlModifier) && mode != u"A" &&
        childless) {
        // Only a module without children may take another id.
        TxtMID->setReadOnly(!TxtMID->isReadOnly());
        TxtMID->setBackgroundRole(TxtMID->isReadOnly() ? QPalette::Button : QPalette::Base);
        return false;
    }
    // Removes one point at each end when the box is left: ".1.2." becomes "1.2".
    if (watched == TxtMID && event->type() == QEvent::FocusOut) {
        QString t = TxtMID->text();
        if (t.startsWith(u'.'))
            t.remove(0, 1);
        if (t.endsWith(u'.'))
            t.chop(1);
        TxtMID->setText(t);
    }
    if (watched == ComOForm && event->type() == QEvent::FocusOut)
        fillControls();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == TxtMID && refusedInModuleId(key, TxtMID->text(), TxtMID->cursorPosition()))
            return true;
        // Enter goes to the next box, except on a button, which gets the key itself.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !qobject_cast<QPushButton *>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvik::company::forms
