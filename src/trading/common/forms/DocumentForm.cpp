/*
 * Keeps a document's widgets and its window model in step: typed text goes from boxChanged to
 * writeBox, and push then shows the model again through showModel. Setting those texts makes the
 * boxes signal once more, so pushing_ is above 0 meanwhile and boxChanged and the grid handlers
 * stay quiet. act wraps a model step with push and applyFocus. A form makes its boxes and calls
 * bindGrid first, then connectBoxes and watchChildren, since those two visit just the widgets that
 * exist at that moment. The pick functions hand a query and a heading to one shared list.
 */
#include "trading/common/forms/DocumentForm.h"

#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace tarvik::trading::common::forms {

void DocumentForm::closeEvent(QCloseEvent *event) {
    auto &forms = core::FormRegistry::instance();
    // A form the registry no longer holds under its name is already being unloaded, so it closes
    // without the question; asking here would let a No stop the unload.
    if (forms.loadedForm(objectName()) != this) {
        QWidget::closeEvent(event);
        return;
    }
    if (!exitConfirmed()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    forms.unloadFormLater(objectName());
}

void DocumentForm::GrdTrans_EnterCell() {
    binding_->EnterCell();
}

void DocumentForm::GrdTrans_LeaveCell() {
    binding_->LeaveCell();
}

void DocumentForm::push() {
    // A counter and not a flag, so a push inside another push does not end the outer one's silence
    // when it returns.
    ++pushing_;
    showModel();
    --pushing_;
}

void DocumentForm::applyFocus() {
    const QString name = takeFocus();
    if (name.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(name))
        w->setFocus();
    // The selection comes after setFocus and is made when the model names this box, not when the
    // user clicks into it.
    if (selectedBox_ && name == selectedBox_->objectName()) {
        if (selectedLength_ < 0)
            selectedBox_->selectAll();
        else
            selectedBox_->setSelection(0, selectedLength_);
    }
}

void DocumentForm::refresh() {
    push();
    applyFocus();
}

void DocumentForm::act(const std::function<void()> &step) {
    // A step may close the window (Cancel, Esc): nothing is shown on a form that is going.
    const QPointer<DocumentForm> self(this);
    step();
    if (!self)
        return;
    refresh();
}

// Setting a box's text in push fires textChanged just as typing does; without the pushing_ test
// the model would be written with its own text and push would run again from inside itself.
void DocumentForm::boxChanged(const QString &name, const QString &text) {
    if (pushing_)
        return;
    writeBox(name, text);
    push();
}

void DocumentForm::showBoxes(const QMap<QString, QString> &boxes) {
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        const QString &name = it.key();
        if (name == u"lab(0)") {
            if (auto *l = findChild<QLabel *>(QStringLiteral("lab")))
                l->setText(it.value());
        } else if (auto *e = findChild<QLineEdit *>(name); e && e != gridEditor_) {
            // setText puts the cursor at the end, so a box whose text is already right is left
            // alone and the user can go on typing in the middle of it.
            if (e->text() != it.value())
                e->setText(it.value());
        } else if (auto *l = findChild<QLabel *>(name)) {
            l->setText(it.value());
        }
    }
}

void DocumentForm::selectOnFocus(QLineEdit *box, int length) {
    selectedBox_ = box;
    selectedLength_ = length;
}

void DocumentForm::addBoxes(std::span<const char *const> names) {
    for (const char *name : names)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name));
}

void DocumentForm::addLabels(std::span<const char *const> names) {
    for (const char *name : names)
        if (!label(name))
            core::namedChild<QLabel>(this, QString::fromLatin1(name));
}

QLineEdit *DocumentForm::box(const char *name) const {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

QLabel *DocumentForm::label(const char *name) const {
    return findChild<QLabel *>(QString::fromLatin1(name));
}

QLabel *DocumentForm::captionLabel(const char *name, const QString &caption) {
    if (QLabel *existing = label(name))
        return existing;
    return core::namedChild<QLabel>(this, QString::fromLatin1(name), caption);
}

void DocumentForm::addCommandButtons(
    std::initializer_list<std::pair<QPushButton **, const char *>> buttons) {
    for (const auto &[member, name] : buttons) {
        const QString buttonName = QString::fromLatin1(name);
        *member = core::namedChild<QPushButton>(this, buttonName,
                                                QStringLiteral("&") + buttonName.mid(3));
    }
}

QHBoxLayout *DocumentForm::buttonRow(std::initializer_list<QPushButton *> buttons,
                                     QCheckBox *before) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    if (before)
        row->addWidget(before);
    for (QPushButton *b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

// The grid's own WhenEditing is copied and run first, then the form shows the result. It has to be
// set before this call: a handler assigned later would replace the wrapper, and the form would no
// longer follow the edits.
void DocumentForm::bindGrid(core::STDGRID &grid, QTableView *view, QLineEdit *editor,
                            QComboBox *list) {
    gridEditor_ = editor;
    binding_ = new core::forms::GridBinding(grid, this);
    binding_->SetAllObjects(view, editor, nullptr, list, nullptr);
    auto editing = grid.WhenEditing;
    grid.WhenEditing = [this, editing](core::GridEditor o, int r, int c) {
        editing(o, r, c);
        if (!pushing_)
            push();
    };
}

void DocumentForm::showAfterFinish(core::STDGRID &grid) {
    auto finished = grid.WhenFinish;
    // f is passed on by reference, so what the earlier handler decides still reaches the grid.
    grid.WhenFinish = [this, finished](core::GridEditor o, int r, int c, bool &f) {
        finished(o, r, c, f);
        if (!pushing_)
            push();
    };
}

// The queued connection runs push once control is back in the event loop, when the removal is over
// and the grid's cells can be read and written again.
void DocumentForm::showAfterRowsRemoved(core::STDGRID &grid) {
    connect(
        &grid.cells(), &QAbstractItemModel::rowsRemoved, this,
        [this] {
            if (!pushing_)
                push();
        },
        Qt::QueuedConnection);
}

// The grid's editor is known once bindGrid has run; connected before that, its typing would be
// sent to boxChanged like that of a header box.
void DocumentForm::connectBoxes(const QWidget *except) {
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e == gridEditor_ || e->objectName().isEmpty() || (except && except->isAncestorOf(e)))
            continue;
        connect(e, &QLineEdit::textChanged, this,
                [this, e](const QString &text) { boxChanged(e->objectName(), text); });
    }
}

void DocumentForm::watchChildren() {
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// With the form at y 100 and the button at y 20, the first value is 120 * 15 + 3000 = 4800.
void DocumentForm::openCalendar(const QWidget *button, const QWidget *box, const QString &target) {
    core::forms::ClassFormSeting::shared().SetMonthView(
        qint64(y() + button->y()) * 15 + 3000, qint64(x() + box->x()) * 15 - 500, this, target);
}

void DocumentForm::pickList(const QString &sql, const QString &heading, const QString &key,
                            qint64 top) {
    core::pickFromList({sql, {}, heading, 3255, 5625, top, 2000, objectName(), key});
}

void DocumentForm::pickCustomer(const QString &key) {
    core::rt().vbRefreshOnActivate = false;
    // Both tables are read under the alias p, so one query serves either; they need the same
    // column names.
    const QString table =
        core::rt().vbExtCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    pickList(QStringLiteral("SELECT p.PRTYNAME, p.PRTYUSRCODE, n.ACGRPCODE, p.PRTYCODE FROM %1 p "
                            "JOIN QEL0011 n ON n.NACCODE = p.NACCODE JOIN QEL0010 g ON "
                            "g.ACGRPCODE = n.ACGRPCODE WHERE p.PRTYCUSTORSUPP = 0 ORDER BY "
                            "p.PRTYNAME")
                 .arg(table),
             pickHeading("<Customer Name", 71, "<Code", 36), key);
}

void DocumentForm::pickSupplier(const QString &key) {
    pickList(QStringLiteral("SELECT QEL0002.PRTYNAME, QEL0002.PRTYUSRCODE, QEL0011.ACGRPCODE, "
                            "QEL0002.NACCODE, QEL0002.PRTYCODE FROM QEL0010 INNER JOIN (QEL0002 "
                            "INNER JOIN QEL0011 ON QEL0002.NACCODE = QEL0011.NACCODE) ON "
                            "QEL0010.ACGRPCODE = QEL0011.ACGRPCODE WHERE PRTYCUSTORSUPP=1 ORDER BY "
                            "PRTYNAME"),
             pickHeading("<Supplier Name", 71, "<Code", 36), key);
}

void DocumentForm::pickTax(const QString &key) {
    pickList(QStringLiteral("SELECT TAXNAME,TAXRATE,TAXNO,TAXNO FROM QEL0012"),
             pickHeading("<Tax Name", 66, "<Rate", 36), key);
}

void DocumentForm::pickTaxOrProfitCentre(const QString &key) {
    if (key == u"SelectTax")
        pickTax(key);
    else
        pickProfitCentre(key);
}

void DocumentForm::pickProfitCentre(const QString &key, int nameWidth, int idWidth) {
    pickList(QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER BY PCNAME"),
             pickHeading("<Profit Centre Name", nameWidth, "<ID", idWidth), key);
}

void DocumentForm::pickAdditionalAccount(qint64 top) {
    pickList(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                            "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                            "QEL0011.ACGRPCODE=12 or QEL0011.ACGRPCODE=15"),
             pickHeading("<Nominal A/c", 72, "<Code", 31), QStringLiteral("txtAccountName"), top);
}

// Pads but does not cut: "<Code" to 7 and "<ID" to 5 give "<Code  |<ID  |", and a caption longer
// than its width stays whole.
QString pickHeading(const char *first, int firstWidth, const char *second, int secondWidth) {
    const QString a = QString::fromLatin1(first), b = QString::fromLatin1(second);
    return a + QString(std::max(0, firstWidth - int(a.size())), u' ') + u'|' + b +
           QString(std::max(0, secondWidth - int(b.size())), u' ') + u'|';
}

QTableView *listView(QWidget *parent, const QString &name, QAbstractItemModel *model) {
    auto *view = core::namedChild<QTableView>(parent, name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

bool isEnter(const QKeyEvent *key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Keys without text, such as the arrows, pass without being asked about, which also keeps at(0)
// off an empty string.
bool refusedByNumberBox(const QLineEdit *box, const QKeyEvent *key) {
    return !isEnter(key) && !key->text().isEmpty() &&
           core::NumericKeyFilter(key->text().at(0).unicode(), box->text()) == 0;
}

// row_ counts fields, not grid rows: the fifth field, at row_ 4, goes to grid row 1 with its
// caption in column 3, the field in 4 and the button in 5.
void FieldRows::put(QWidget *caption, QWidget *field, QWidget *extra) {
    grid_->addWidget(caption, row_ / 3, (row_ % 3) * 3);
    grid_->addWidget(field, row_ / 3, (row_ % 3) * 3 + 1);
    if (extra)
        grid_->addWidget(extra, row_ / 3, (row_ % 3) * 3 + 2);
    ++row_;
}

void CaptionRows::put(const QString &caption, QWidget *field) {
    put(new QLabel(caption), field);
}

void CaptionRows::put(QLabel *caption, QWidget *field) {
    grid_->addWidget(caption, row_, 0);
    grid_->addWidget(field, row_, 1);
    ++row_;
}

} // namespace tarvik::trading::common::forms
