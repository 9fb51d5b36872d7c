/*
 * Builds the hotel booking dialog from a table of inputs and keeps its widgets in step with
 * state_, which holds the values and the rules. A user's edit goes from the widget's signal to
 * state_, and the state's changed signal leads back to refresh(), which rewrites the widgets. The
 * pushing_ counter marks that return trip so that refresh() does not feed its own writes back as
 * edits. Focus, Enter, Esc and Tag changes reach the state or the dialog through one event filter
 * on the child widgets.
 */
#include "travel/folder/forms/FHotelCRS.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

namespace {

// A List combo accepts its fixed choices only, while a Typed combo is editable and reports each
// change of its text. The kind also decides which signal the constructor connects.
struct CrsInput {
    const char *name;
    const char *caption;
    enum Kind { Text, Date, List, Typed } kind = Text;
};

// The order here is the order of the rows on the page, and the names are the keys passed to
// state_.field() and setField().
const CrsInput kCrsInputs[] = {
    {"txtHName", "Hotel Name", CrsInput::Text},
    {"txtVenUCode", "Vendor", CrsInput::Text},
    {"txtVen", "", CrsInput::Text},
    {"txtCity", "City", CrsInput::Text},
    {"txtCurr", "Currency", CrsInput::Text},
    {"txtLC", "Amount in LC", CrsInput::Text},
    {"txtHC", "Amount in HC", CrsInput::Text},
    {"CmbCommOn", "Commission On", CrsInput::List},
    {"txtPayable", "Payable", CrsInput::Text},
    {"txtDateIn", "DateIn", CrsInput::Date},
    {"txtDateOut", "DateOut", CrsInput::Date},
    {"txtNights", "No.of Nights", CrsInput::Text},
    {"txtPax", "No.of Pax", CrsInput::Text},
    {"cmbStatus", "Status", CrsInput::Typed},
    {"cmbPayment", "Payment Method", CrsInput::Typed},
    {"txtDesc", "Room Desc", CrsInput::Text},
    {"txtVNo", "Voucher No.", CrsInput::Text},
    {"txtCNo", "Confirmation No.", CrsInput::Text},
    {"txtGen", "General info:", CrsInput::Text},
    {"txtAdd", "Address:", CrsInput::Text},
    {"txtPhone", "Phone", CrsInput::Text},
    {"txtfax", "Fax", CrsInput::Text},
    {"txtRRD", "Room Rate Description:", CrsInput::Text},
    {"txtCP", "Cancellation Policy:", CrsInput::Text},
};

// Inputs whose Tag refresh() copies from the state. Each name must also stand in kCrsInputs,
// because refresh() uses the widget it finds without a null check.
const char *const kCrsTagged[] = {"txtHName", "txtVen", "txtCity", "txtCurr", "txtPayable"};

bool isCrsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

FHotelCRS::FHotelCRS(FolderWindow &folder, QWidget *parent)
    : QDialog(parent), folder_(folder), state_(folder) {
    setObjectName(QStringLiteral("FHotelCRS"));
    setWindowTitle(QStringLiteral("ss"));
    setModal(true);
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
    auto *sstHotelCRS = core::namedChild<QTabWidget>(this, QStringLiteral("sstHotelCRS"));
    auto *page = new QWidget;
    sstHotelCRS->addTab(page, QStringLiteral("Hotel Booking"));
    auto *grid = new QGridLayout(page);
    int row = 0;
    for (const CrsInput &input : kCrsInputs) {
        const QString name = QString::fromLatin1(input.name);
        QWidget *w = nullptr;
        switch (input.kind) {
        case CrsInput::Text:
            w = core::namedChild<QLineEdit>(page, name);
            break;
        case CrsInput::Date: {
            auto *date = core::namedChild<QDateEdit>(page, name);
            date->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
            date->setCalendarPopup(true);
            // The guard tells a date picked by the user from one set by refresh(); only the former
            // is written to the state.
            connect(date, &QDateEdit::dateChanged, this, [this, name, date] {
                if (!pushing_)
                    state_.setField(name, platform::dates::toDisplay(date->date()));
            });
            w = date;
            break;
        }
        case CrsInput::List:
        case CrsInput::Typed: {
            auto *combo = core::namedChild<QComboBox>(page, name);
            combo->setEditable(input.kind == CrsInput::Typed);
            if (name == QLatin1String("CmbCommOn"))
                combo->addItems(
                    {QStringLiteral("Purchase"), QStringLiteral("Gross"), QStringLiteral("Sales")});
            else if (name == QLatin1String("cmbStatus"))
                combo->addItems({QStringLiteral("Confirmed"), QStringLiteral("Wait listed")});
            else
                combo->addItems({QStringLiteral("We Pay"), QStringLiteral("Customer Paid"),
                                 QStringLiteral("Customer Pay Locally")});
            // The activated signal comes only from a user's choice, not from setCurrentIndex(), so
            // this branch needs no pushing_ check. The editable combos use currentTextChanged,
            // which also fires when refresh() sets the text, and so they do need it. Both are
            // connected after the items are added, so filling the list writes nothing to the
            // state.
            if (input.kind == CrsInput::List)
                connect(combo, &QComboBox::activated, this,
                        [this, combo] { state_.CmbCommOn_Click(combo->currentText()); });
            else
                connect(combo, &QComboBox::currentTextChanged, this,
                        [this, name](const QString &text) {
                            if (!pushing_)
                                state_.setField(name, text);
                        });
            w = combo;
            break;
        }
        }
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            connect(edit, &QLineEdit::textChanged, this, [this, name](const QString &text) {
                if (!pushing_)
                    state_.setField(name, text);
            });
        inputs_.insert(name, w);
        // The vendor box shares the row of the input before it. When the loop gets here row is
        // already 2, so the box goes to row 1, column 2, and the continue leaves row at 2 for the
        // next input.
        if (name == QLatin1String("txtVen")) {
            grid->addWidget(w, row - 1, 2);
            continue;
        }
        grid->addWidget(new QLabel(QString::fromLatin1(input.caption), page), row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    }
    qobject_cast<QLineEdit *>(inputs_.value(QStringLiteral("txtPayable")))->setReadOnly(true);
    // This box stays out of inputs_, so refresh() never overwrites the row number and no edit of
    // it reaches the state.
    txtCRow = core::namedChild<QLineEdit>(this, QStringLiteral("txtCRow"));
    txtCRow->hide();
    const std::pair<const char *, int> lookups[] = {
        {"cmdHotel", 0}, {"cmdVen", 1}, {"cmdCity", 3}, {"cmdCurr", 4}};
    for (const auto &[button, line] : lookups) {
        auto *b =
            core::namedChild<QPushButton>(page, QString::fromLatin1(button), QStringLiteral("..."));
        // Without this a QDialog could press the button on Enter, which the event filter lets
        // through in some cases.
        b->setAutoDefault(false);
        grid->addWidget(b, line, 3);
        connect(b, &QPushButton::clicked, this,
                [this, name = QString::fromLatin1(button)] { openLookup(name); });
    }
    auto *buttons = new QHBoxLayout;
    auto *cmdSave =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    auto *cmdCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    auto *BtnDelete =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnDelete"), QStringLiteral("Delete"));
    for (QPushButton *b : {cmdSave, cmdCancel, BtnDelete}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(cmdSave, &QPushButton::clicked, this, &FHotelCRS::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstHotelCRS);
    layout->addLayout(buttons);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // Connected once all widgets exist, because refresh() expects every tagged input to be in
    // inputs_.
    connect(&state_, &HotelReservation::changed, this, &FHotelCRS::refresh);
    refresh();
}

// Opens the row in the state before the widgets are refreshed, so that they show the new row's
// values and locks.
void FHotelCRS::fillFromRow(int row, bool fromDoubleClick) {
    state_.open(row, fromDoubleClick);
    txtCRow->setText(QString::number(row));
    refresh();
}

void FHotelCRS::SetCommOnFromSupplier(qint64 vllSUPPCODE) {
    state_.SetCommOnFromSupplier(vllSUPPCODE);
}

void FHotelCRS::PositionMe() {
    // Offsets are twips at 15 to the pixel, so the dialog lands 60 pixels right of and 200 below
    // the parent's top left corner. With no parent the dialog is not moved, but the state is still
    // told.
    if (QWidget *f = parentWidget()) {
        const QPoint origin = f->mapToGlobal(QPoint(0, 0));
        move(origin + QPoint(900 / 15, 3000 / 15));
    }
    state_.PositionMe();
}

// The state saves before the dialog closes with accept(). Esc and Cancel go to reject() and skip
// the save.
void FHotelCRS::cmdSave_Click() {
    state_.cmdSave_Click();
    accept();
}

void FHotelCRS::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    PositionMe();
}

void FHotelCRS::refresh() {
    // A counter rather than a flag, so a refresh() nested inside another does not lift the guard
    // while the outer one is still writing.
    ++pushing_;
    for (auto it = inputs_.cbegin(); it != inputs_.cend(); ++it) {
        const QString text = state_.field(it.key());
        if (auto *edit = qobject_cast<QLineEdit *>(it.value())) {
            // Setting equal text again would move the cursor to the end and clear the undo history
            // while the user types.
            if (edit->text() != text)
                edit->setText(text);
        } else if (auto *date = qobject_cast<QDateEdit *>(it.value())) {
            const QDate d = platform::dates::parseDisplay(text.trimmed());
            // Text that does not parse, an empty one included, leaves the date box at the date it
            // already shows.
            if (d.isValid())
                date->setDate(d);
        } else if (auto *combo = qobject_cast<QComboBox *>(it.value())) {
            // In a fixed list, findText() gives -1 for unknown text, which leaves the combo with
            // nothing selected.
            if (combo->isEditable())
                combo->setCurrentText(text);
            else
                combo->setCurrentIndex(combo->findText(text));
        }
        it.value()->setEnabled(state_.isInputEnabled(it.key()));
    }
    for (const char *name : kCrsTagged) {
        QWidget *w = inputs_.value(QString::fromLatin1(name));
        const QString tag = state_.tag(QString::fromLatin1(name));
        // Setting a property sends a DynamicPropertyChange event to the filter below, which
        // ignores it while pushing_ is above zero.
        if (w->property("Tag").toString() != tag)
            w->setProperty("Tag", tag);
    }
    --pushing_;
}

// The state supplies the query, heading, return key and position for the button. A UserError is
// shown as a message and the dialog stays open.
void FHotelCRS::openLookup(const QString &button) {
    const FolderLookup l = HotelReservation::lookup(button);
    try {
        lookup::showInvList(this, lookup::LookupQuery(l.sql), l.heading, l.returnKey, l.top, l.left,
                            true);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), QStringLiteral("Morvane"));
    }
}

// Returning true swallows the key; other events go on to the base class after the state has been
// told.
bool FHotelCRS::eventFilter(QObject *watched, QEvent *event) {
    const QString name = watched->objectName();
    switch (event->type()) {
    // A Tag set from outside on one of the inputs is passed to the state. Other properties and
    // other widgets are ignored.
    case QEvent::DynamicPropertyChange:
        if (!pushing_ && inputs_.contains(name) &&
            static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "Tag")
            state_.setTag(name, watched->property("Tag").toString());
        break;
    case QEvent::FocusIn:
        state_.textGotFocus(name);
        break;
    case QEvent::FocusOut:
        // The amount rule waits until the user leaves the box instead of running on each
        // keystroke.
        if (name == QLatin1String("txtLC") && !pushing_)
            state_.txtLC_LostFocus();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (!isCrsEnter(key))
            break;
        // Enter on a filled vendor code jumps to the vendor lookup button. An empty code falls
        // through to the general Enter rule.
        if (name == QLatin1String("txtVenUCode") &&
            !state_.field(QStringLiteral("txtVenUCode")).isEmpty()) {
            if (QWidget *ven = findChild<QWidget *>(QStringLiteral("cmdVen")))
                ven->setFocus();
            return true;
        }
        // Enter moves to the next widget only while the folder's iKeyPress is zero; otherwise the
        // key reaches the focused widget as usual.
        if (folder_.iKeyPress == 0) {
            focusNextChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvik::travel::folder::forms
