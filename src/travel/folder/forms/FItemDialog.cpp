/*
 * Builds the car, tour and rail item frames that FDetails hosts, and places the FDetails dialog on
 * the screen. Factories are registered by frame name first; opening an item then finds the frame,
 * gives it a fresh ServiceItemDialog in item_ and shows it. Edits, left boxes and list picks go to
 * item_, which applies its rules, and showAll() writes the results back to the widgets. While that
 * happens showing_ is above zero, so the frame's own writes are not taken for edits. Save and
 * Cancel both drop item_ and unload the dialog, and without an item the handlers do nothing to the
 * data.
 */
#include "travel/folder/forms/FItemDialog.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/ServiceItemDialog.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/folder/forms/FFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

namespace {

// There are 1440 twips to the inch, so 15 to the pixel matches 96 pixels to the inch.
constexpr int kDialogTwipsPerPixel = 15;

// One field of an item frame: its label, control, kind (text, date, combo, label) and the
// lookup button beside it with the list's return key.
struct ItemField {
    const char *label;
    const char *control;
    // In build(), 'd' makes a date box, 'c' a combo and 'l' a label; any other letter, 't'
    // included, makes a line edit.
    char kind;
    // A null button means the field has no pick list. Where there is a button, key must be set
    // too, since it selects the list in listOf() and is matched again in picked().
    const char *button = nullptr;
    const char *key = nullptr;
};

// The tables are built once, and their order is the order of the rows on the page. Control names
// must agree with the names item_ uses, because showField() finds widgets by them and edited()
// compares them. A grid that is neither tour nor rail gets the car table.
const std::vector<ItemField> &fieldsOf(FolderGrid grid) {
    static const std::vector<ItemField> car = {
        {"", "txtCarUCode", 't'},
        {"Supplier", "txtCarSupplier", 't', "cmdCarSupplier", "SuppCar"},
        {"", "lblCarSuppName", 'l'},
        {"Type", "txtCarType", 't'},
        {"Pick Up", "txtCarPickup", 't'},
        {"Drop Off", "txtCarDropoff", 't'},
        {"Date In", "dtpCarDatein", 'd'},
        {"Date Out", "dtpCarDateout", 'd'},
        {"Days", "txtCarDays", 't'},
        {"Rate", "txtCarRate", 't'},
        {"KM", "txtCarKM", 't'},
        {"Currency", "txtCarCurr", 't', "cmdCarCurr", "CurrCar"},
        {"Amount in LC", "txtCarLC", 't'},
        {"Amount in HC", "txtCarHC", 't'},
        {"Commission On", "CmbCarCommOn", 'c'},
        {"Voucher No.", "txtCarVNo", 't'},
        {"Payment Method", "cmbCarPayment", 'c'},
        {"Status", "cmbCarStatus", 'c'},
    };
    static const std::vector<ItemField> tour = {
        {"", "txtTourUCode", 't'},
        {"Supplier", "txtTourSupplier", 't', "cmdTourSupplier", "SuppTour"},
        {"", "lblSupName", 'l'},
        {"Type", "txtTourType", 't'},
        {"Pick Up", "txtTourPickup", 't'},
        {"Drop Off", "txtTourDropoff", 't'},
        {"Date In", "dtpTourDatein", 'd'},
        {"Date Out", "dtpTourDateout", 'd'},
        {"Days", "txtTourDays", 't'},
        {"Currency", "txtTourCurr", 't', "cmdTourCurr", "CurrTour"},
        {"Amount in LC", "txtTourLC", 't'},
        {"Amount in HC", "txtTourHC", 't'},
        {"Commission On", "CmbTourCommOn", 'c'},
        {"Voucher No.", "txtTourVNo", 't'},
        {"Payment Method", "cmbTourPayment", 'c'},
        {"Status", "cmbTourStatus", 'c'},
    };
    static const std::vector<ItemField> rail = {
        {"", "txtRailUcode", 't'},
        {"Supplier", "txtRailSupplier", 't', "cmdRailSupplier", "SuppRail"},
        {"", "lblRailSupplier", 'l'},
        {"Type", "txtRailType", 't'},
        {"From", "txtRailFrom", 't', "cmdRailFrom", "RailFrom"},
        {"Dep. Date", "dtpRailDepDate", 'd'},
        {"Dep. Time", "txtRailDepTime", 't'},
        {"To", "txtRailTo", 't', "cmdRailTo", "RailTo"},
        {"Arr. Date", "dtpRailArrDate", 'd'},
        {"Arr. Time", "txtRailArrTime", 't'},
        {"Currency", "txtRailCurr", 't', "Command4", "CurrRail"},
        {"Amount in LC", "txtRailLC", 't'},
        {"Amount in HC", "txtRailHC", 't'},
        {"Commission On", "CmbRailCommOn", 'c'},
        {"Voucher No.", "txtRailVNo", 't'},
        {"Payment Method", "cmbRailPayment", 'c'},
        {"Status", "cmbRailStatus", 'c'},
    };
    return grid == FolderGrid::GrdTour ? tour : grid == FolderGrid::GrdRail ? rail : car;
}

// The word returned is part of the frame, tab and button names and of the list keys: for a car it
// gives FrmCar, sstCar, cmdCarSave, cmdCarSupplier and SuppCar. A change here has to be made in
// the field tables as well.
QString kindOf(FolderGrid grid) {
    return grid == FolderGrid::GrdTour   ? QStringLiteral("Tour")
           : grid == FolderGrid::GrdRail ? QStringLiteral("Rail")
                                         : QStringLiteral("Car");
}

// Pads a heading on the right with a fixed number of blanks: "<Code" with 31 blanks comes to 36
// characters.
QString padded(const char *text, int blanks) {
    return QString::fromLatin1(text) + QString(blanks, QLatin1Char(' '));
}

struct ItemList {
    QString sql;
    QString heading;
    qint64 left, top; // twips, fixed
};

// Only the start of the key counts, so SuppCar, SuppTour and SuppRail share the supplier list, and
// the three currency keys share theirs.
ItemList listOf(const QString &key) {
    if (key.startsWith(QLatin1String("Supp")))
        return {QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                               "PRTYCUSTORSUPP=1"),
                padded("<Supplier Name", 57) + u'|' + padded("<Code", 31) + u'|', 2980, 4230};
    if (key.startsWith(QLatin1String("Curr")))
        return {QStringLiteral("SELECT CDesc, CID, ExRate, CID, CID FROM CURN100 ORDER BY CDesc"),
                padded("<Currency Description", 49) + u'|' + padded("<CID", 32) + u'|', 3350, 4500};
    // Any other key gets the city list; in the field tables those are RailFrom and RailTo.
    return {QStringLiteral("SELECT CITYNAME,CITYID,CITYCODE,CITYCODE FROM CityCodes"),
            padded("<City Name", 57) + u'|' + padded("<Id", 31) + u'|', 3350, 4500};
}

} // namespace

// The frame is a child of the dialog, which therefore owns it. It starts without an item, so its
// handlers return early until open() is called.
ServiceItemFrame::ServiceItemFrame(FDetails &details, FolderGrid grid)
    : QFrame(&details), details_(details), grid_(grid) {
    setFrameShape(QFrame::StyledPanel);
    build();
}

// Defined here, where ServiceItemDialog is a complete type, as deleting item_ requires.
ServiceItemFrame::~ServiceItemFrame() = default;

void ServiceItemFrame::build() {
    const QString kind = kindOf(grid_);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("sst%1").arg(kind));
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("%1 Details").arg(kind));
    auto *layout = new QGridLayout(page);
    int row = 0;
    for (const ItemField &f : fieldsOf(grid_)) {
        const QString name = QString::fromLatin1(f.control);
        QWidget *control = nullptr;
        switch (f.kind) {
        case 'd': {
            auto *date = new QDateEdit(page);
            date->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
            date->setCalendarPopup(true);
            // The showing_ check stops a date written by showField() from coming back as an edit
            // and starting another showAll().
            connect(date, &QDateEdit::dateChanged, this, [this, name](const QDate &d) {
                if (showing_ == 0)
                    edited(name, platform::dates::toDisplay(d));
            });
            control = date;
            break;
        }
        case 'c': {
            auto *combo = new QComboBox(page);
            // The list is chosen by a part of the control's name: "CommOn" gives the commission
            // bases, "Payment" the payment methods, and anything else is treated as a status.
            if (name.contains(QLatin1String("CommOn")))
                combo->addItems(
                    {QStringLiteral("Purchase"), QStringLiteral("Gross"), QStringLiteral("Sales")});
            else if (name.contains(QLatin1String("Payment")))
                combo->addItems({QStringLiteral("We Pay"), QStringLiteral("Customer Paid"),
                                 QStringLiteral("Customer Pay Locally")});
            else {
                combo->setEditable(true); // a status may be typed
                combo->addItems({QStringLiteral("OK"), QStringLiteral("Pending")});
            }
            // Connected after the items are added, so filling the combo is not taken for an edit.
            connect(combo, &QComboBox::currentTextChanged, this, [this, name](const QString &t) {
                if (showing_ == 0)
                    edited(name, t);
            });
            control = combo;
            break;
        }
        case 'l':
            control = new QLabel(page);
            break;
        default: {
            auto *box = new QLineEdit(page);
            // Unlike textChanged, textEdited is not sent when the program calls setText(), so no
            // showing_ check is needed here.
            connect(box, &QLineEdit::textEdited, this,
                    [this, name](const QString &t) { edited(name, t); });
            // Sent when the box loses focus, for rules that should run on the finished text.
            connect(box, &QLineEdit::editingFinished, this, [this, name] {
                if (showing_ == 0)
                    left(name);
            });
            control = box;
            break;
        }
        }
        // showField() and the event filter find a field by this name.
        control->setObjectName(name);
        layout->addWidget(new QLabel(QString::fromLatin1(f.label), page), row, 0);
        layout->addWidget(control, row, 1);
        if (f.button) {
            auto *button = new QPushButton(QStringLiteral("..."), page);
            button->setObjectName(QString::fromLatin1(f.button));
            button->setAutoDefault(false);
            const QString key = QString::fromLatin1(f.key);
            // The same key travels with the list and comes back to picked(), which uses it to tell
            // which field the row is for.
            connect(button, &QPushButton::clicked, this, [this, key] { openList(key); });
            layout->addWidget(button, row, 2);
        }
        ++row;
    }
    auto *cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmd%1Save").arg(kind));
    auto *cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmd%1Cancel").arg(kind));
    // Keeps Enter from pressing a button in place of moving between the fields.
    for (QPushButton *b : {cmdSave, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, &ServiceItemFrame::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ServiceItemFrame::cmdCancel_Click);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto *outer = new QHBoxLayout(this);
    outer->addWidget(tabs, 1);
    outer->addLayout(buttons);
    // The dialog sees Enter and Esc before its fields.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void ServiceItemFrame::open(FolderWindow &window) {
    // The new item is built before the old one is replaced. If its constructor throws, item_ stays
    // as it was and the error goes to openServiceItemDialog().
    item_ = std::make_unique<ServiceItemDialog>(window, grid_);
    showAll();
}

// Writes one value into whatever kind of widget bears the name; a name without a widget is passed
// over.
void ServiceItemFrame::showField(const QString &control, const QString &text) {
    QWidget *w = findChild<QWidget *>(control);
    if (auto *box = qobject_cast<QLineEdit *>(w)) {
        // Equal text is not set again, so the cursor stays in place when showAll() runs after each
        // keystroke.
        if (box->text() != text)
            box->setText(text);
    } else if (auto *date = qobject_cast<QDateEdit *>(w)) {
        const QDate d = platform::dates::parseDisplay(text);
        // A date box cannot show an invalid date, so text that does not parse leaves the previous
        // date in view.
        if (d.isValid())
            date->setDate(d);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // A typed status may be missing from the list, so its text is set directly. In the fixed
        // lists unknown text gives index -1 and clears the selection.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(text);
    }
}

void ServiceItemFrame::showAll() {
    if (!item_)
        return;
    // Counted, not switched, so a nested showAll() cannot end the guard of the outer one.
    ++showing_;
    for (const QString &name : item_->fieldNames())
        showField(name, item_->field(name));
    --showing_;
}

void ServiceItemFrame::edited(const QString &control, const QString &text) {
    if (!item_)
        return;
    // The text is stored before any rule runs, because the rules work on the item's own fields.
    // Controls without a rule are just stored.
    item_->setField(control, text);
    try {
        // control() turns a role such as "UCode" into this frame's control name, so the same chain
        // serves all three frames.
        if (control == item_->control(QStringLiteral("UCode")))
            item_->userCodeChanged();
        else if (control == item_->control(QStringLiteral("Days")))
            item_->daysChanged();
        else if (control == item_->control(QStringLiteral("DateIn")) ||
                 control == item_->control(QStringLiteral("DateOut")))
            item_->dateChanged();
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), QStringLiteral("Morvane"));
    }
    // Runs after an error too, so the widgets show what the item holds at that point.
    showAll();
}

// Handles the rules that wait for a finished entry, since a half-typed rate or amount would give
// passing results. Of the three tables only the car one has Rate and KM fields.
void ServiceItemFrame::left(const QString &control) {
    if (!item_)
        return;
    try {
        if (control == item_->control(QStringLiteral("Rate")) ||
            control == item_->control(QStringLiteral("KM")))
            item_->rateOrKmLeft();
        else if (control == item_->control(QStringLiteral("LC")))
            item_->amountLeft();
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), QStringLiteral("Morvane"));
    }
    showAll();
}

void ServiceItemFrame::openList(const QString &key) {
    const ItemList list = listOf(key);
    try {
        // The list's parent is the dialog, not this frame. Note the order of the arguments: top
        // comes before left, the reverse of ItemList.
        lookup::showInvList(&details_, lookup::LookupQuery(list.sql), list.heading, key, list.top,
                            list.left, true);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), QStringLiteral("Morvane"));
    }
}

// Returns true only if this frame took the row. A frame that has no item or is hidden declines,
// and so does one of another kind: SuppCar is refused by the tour and rail frames.
bool ServiceItemFrame::picked(const QString &key, const QStringList &cells) {
    if (!item_ || !isVisible())
        return false;
    const QString kind = kindOf(grid_);
    if (key == QLatin1String("Supp") + kind)
        item_->supplierPicked(cells);
    else if (key == QLatin1String("Curr") + kind)
        item_->currencyPicked(cells);
    else if (grid_ == FolderGrid::GrdRail && key == QLatin1String("RailFrom"))
        item_->stationPicked(true, cells);
    else if (grid_ == FolderGrid::GrdRail && key == QLatin1String("RailTo"))
        item_->stationPicked(false, cells);
    else
        return false;
    showAll();
    return true;
}

void ServiceItemFrame::cmdSave_Click() {
    if (item_) {
        try {
            item_->save();
        } catch (const platform::UserError &e) {
            platform::Messages::show(e.message(), QStringLiteral("Morvane"));
            // Leaves before the item is dropped, so after a failed save the frame stays open with
            // the user's input.
            return;
        }
    }
    // Dropped before unloading, so an editingFinished sent while the dialog closes finds no item
    // and left() returns at once.
    item_.reset();
    details_.unload();
}

void ServiceItemFrame::cmdCancel_Click() {
    item_.reset();
    details_.unload();
}

// Handles Esc and Enter for the child widgets. Both are swallowed, so neither reaches the field or
// the dialog's own key handling.
bool ServiceItemFrame::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            // Esc takes the same path as the Cancel button, discarding the item unsaved.
            cmdCancel_Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on; the box left runs its rule first.
            auto *box = qobject_cast<QLineEdit *>(watched);
            if (box && item_ && box->objectName() == item_->control(QStringLiteral("UCode"))) {
                // A supplier found by its code goes on to the pick button.
                const QString filled = item_->field(
                    item_->control(grid_ == FolderGrid::GrdTour ? QStringLiteral("UCode")
                                                                : QStringLiteral("Supplier")));
                auto *pickButton =
                    findChild<QPushButton *>(QStringLiteral("cmd%1Supplier").arg(kindOf(grid_)));
                // If nothing is filled in, Enter falls through and is treated as in other fields.
                if (!filled.isEmpty() && pickButton) {
                    pickButton->setFocus();
                    return true;
                }
            }
            if (box)
                left(box->objectName());
            // The Tab key sent here passes through this filter again, but is neither Esc nor Enter
            // and so goes on to the widget. sendEvent() finishes before it returns, which lets the
            // event live on the stack.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(watched, &tab);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Must run before openServiceItemDialog(), which looks the frames up by the same names. Each
// factory captures its grid by value, so it stays valid after the loop ends.
void registerServiceItemFrames() {
    for (FolderGrid grid : {FolderGrid::GrdCar, FolderGrid::GrdTour, FolderGrid::GrdRail})
        FDetails::registerDetailsFrame(
            QStringLiteral("Frm%1").arg(kindOf(grid)),
            [grid](FDetails &details) -> QWidget * { return new ServiceItemFrame(details, grid); });
}

void openServiceItemDialog(FolderWindow &window, FolderGrid grid) {
    auto *details =
        qobject_cast<FDetails *>(core::FormRegistry::instance().form(QStringLiteral("FDetails")));
    const QString name = QStringLiteral("Frm%1").arg(kindOf(grid));
    auto *frame = details ? qobject_cast<ServiceItemFrame *>(details->frame(name)) : nullptr;
    // Without the form, or without a frame of the expected type, nothing is opened and no message
    // appears.
    if (!frame)
        return;
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        details->setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
    try {
        // The frame is filled before it is shown; if the item cannot be opened the user gets the
        // message and no empty frame.
        frame->open(window);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), QStringLiteral("Morvane"));
        return;
    }
    details->showFrame(name);
}

// ---- The dialog's placement ----

void FDetails::PositionMe() {
    QWidget *shown = nullptr;
    for (QWidget *f : std::as_const(frames_))
        if (f->isVisibleTo(this))
            shown = f;
    auto *folder = qobject_cast<FFolder *>(
        core::FormRegistry::instance().loadedForm(QStringLiteral("FFolder")));
    // With no folder loaded this is the point (0, 0).
    const QPoint folderAt = folder ? folder->mapToGlobal(QPoint(0, 0)) : QPoint();
    // The division drops the fraction: 250 twips become 16 pixels and 4600 become 306.
    const auto px = [](qint64 twips) { return int(twips / kDialogTwipsPerPixel); };
    const QString name = shown ? shown->objectName() : QString();
    if (name == QLatin1String("FrmRefundDate") || name == QLatin1String("FrmVoid")) {
        QWidget *refundFrame =
            folder ? folder->findChild<QWidget *>(QStringLiteral("FrmReCan")) : nullptr;
        const int left = refundFrame ? refundFrame->mapToGlobal(QPoint(0, 0)).x() : folderAt.x();
        // The height on the screen is fixed at 306 pixels. Only the left edge follows the FrmReCan
        // frame, or the folder if that is not found, with the refund date frame 16 pixels further
        // right.
        move(left + (name == QLatin1String("FrmRefundDate") ? px(250) : 0), px(4600));
        resize(shown->sizeHint());
        return;
    }
    if (name == QLatin1String("FrmHistory") && folder && folder->SSTab1) {
        const QPoint tabAt = folder->SSTab1->mapToGlobal(QPoint(0, 0));
        // The vertical offset from the tab is 73 pixels with the floating menu and 120 otherwise.
        // The dialog's size is left alone on this path.
        const bool floatingMenu = core::rt().vbEasyMenu && !core::rt().vbFullMenu;
        move(tabAt.x() + px(250), tabAt.y() + px(floatingMenu ? 1100 : 1800));
        return;
    }
    // The item frames and the memo frame: below the folder's header, at the loaded size.
    if (folder)
        move(folderAt.x() + px(2100), folderAt.y() + px(3000));
    // Sets 608 by 392 pixels even when there is no folder to place the dialog against.
    resize(px(9120), px(5880));
}

} // namespace tarvik::travel::folder::forms
