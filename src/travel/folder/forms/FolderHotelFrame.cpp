// The hotel tab's own controls: the buttons "CRS" and "Inventory", the grid's supplier button,
// date picker and status list, and the hotel frame FrmHotel with its per-night grid, all over
// HotelItems.
#include "travel/folder/forms/FFolder.h"

#include "core/forms/CellDateEdit.h"
#include "core/forms/GridBinding.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/InputFilters.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "travel/folder/HotelItems.h"
#include "travel/folder/forms/FHotelCRS.h"
#include "travel/folder/forms/FShowMeHotel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

namespace {

namespace hic = hotelItemCol;

// Keeps the Tag of the frame's code-carrying boxes and HotelItems' tags in step, and hands the
// keys of the grid's pickers and the editor's double-click to HotelItems.
class HotelRelay : public QObject {
public:
    HotelRelay(HotelItems &items, QObject *parent) : QObject(parent), items_(items) {}
    // buildHotelFrame fills these five pointers after construction. The filter compares the
    // watched object with them by address, so a pointer still null matches nothing and the rules
    // for that control stay off.
    core::forms::CellDateEdit *dtpHotel = nullptr;
    QComboBox *cmbHotelStatus = nullptr;
    QDateEdit *dtpGrdH = nullptr;
    QLineEdit *txtGrdHotel = nullptr;
    QTableView *grid = nullptr;

protected:
    // Returning true swallows the event, returning false lets the control handle it as well. The
    // tests run in order and the first that answers wins, so a key refused by an early test never
    // reaches the picker moves at the end.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "Tag") {
            // Half of a two-way link keyed by object name: a Tag set on the box goes to
            // HotelItems, and the tagChanged handler in buildHotelFrame brings HotelItems' tags
            // back to the box. Each side compares before it writes, which ends the round trip.
            const QString value = watched->property("Tag").toString();
            if (items_.tag(watched->objectName()) != value)
                items_.setTag(watched->objectName(), value);
            return false;
        }
        if ((watched == txtGrdHotel || watched == grid) && event->type() == QEvent::KeyPress &&
            items_.refusesTyping()) {
            // The supplier column is filled by its pick list only.
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            // Only a single printable character is refused. Arrows and function keys carry no text
            // and Backspace carries a control character, so they still reach the editor or the
            // grid.
            if (typed.size() == 1 && typed.at(0).isPrint())
                return true;
        }
        // HotelItems decides through its result whether the line edit still sees the double-click:
        // true stops its usual word selection.
        if (watched == txtGrdHotel && event->type() == QEvent::MouseButtonDblClick)
            return items_.txtGrdHotel_DblClick();
        if (event->type() == QEvent::KeyPress &&
            (watched == dtpHotel || watched == cmbHotelStatus) &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // The key is consumed here so that neither the control nor its parents act on the same
            // Esc. The night date dtpGrdH is not part of this rule.
            items_.cancelPicker();
            return true;
        }
        // This test has to see the key before the move test below. Enter passes through it too:
        // its text is one character but no letter or digit, so it clears the remembered section,
        // is not "/", and goes on to the move.
        if (event->type() == QEvent::KeyPress && watched == dtpGrdH &&
            typedSeparatorSkipped(static_cast<QDateEdit *>(watched),
                                  static_cast<QKeyEvent *>(event)->text()))
            return true;
        if (event->type() == QEvent::KeyPress &&
            (watched == dtpHotel || watched == cmbHotelStatus || watched == dtpGrdH)) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Left and Right leave the cell only from the status list. In the date boxes they keep
            // their own meaning of stepping between day, month and year, so there only Enter moves
            // on.
            const bool move =
                key == Qt::Key_Return || key == Qt::Key_Enter ||
                (watched == cmbHotelStatus && (key == Qt::Key_Left || key == Qt::Key_Right));
            if (move) {
                items_.pickerKey(key);
                return true;
            }
        }
        return false;
    }

private:
    // A date typed whole ("12/Jun/2026"): the box moves on by itself once a section is full, so
    // the "/" typed after it is dropped instead of skipping the next section.
    static bool typedSeparatorSkipped(QDateEdit *date, const QString &typed) {
        if (typed.size() != 1)
            return false;
        // The section in which the last letter or digit was typed, read before this key changes
        // it. In "12/", both digits are stored with section 0, the box then steps to section 1,
        // and "/" finds 0 against 1 and is dropped. In "1/", the day can still grow, the box stays
        // in section 0, and "/" passes through to move it on.
        const QVariant section = date->property("typedSection");
        if (typed.at(0).isLetterOrNumber()) {
            date->setProperty("typedSection", date->currentSectionIndex());
            return false;
        }
        // An invalid QVariant removes the property. A second "/" in a row therefore finds no
        // remembered section and is left to the box.
        date->setProperty("typedSection", QVariant());
        return typed == QLatin1String("/") && section.isValid() &&
               section.toInt() != date->currentSectionIndex();
    }

    // Held by reference and not owned, so HotelItems has to outlive every event this filter can
    // still receive.
    HotelItems &items_;
};

// The "/" in the display format is the separator typedSeparatorSkipped looks for, and its three
// parts are the sections whose indexes it compares. A format with another separator would need
// that check changed too.
QDateEdit *hotelDateEdit(QWidget *parent, const QString &name) {
    auto *edit = core::namedChild<QDateEdit>(parent, name);
    edit->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// A cell's rectangle in the view's viewport.
QRect hotelCellRect(QTableView *view, int row, int col) {
    // Grid rows count from 1 and model rows from 0, while columns are the same in both: grid cell
    // (1, 2) is model index (0, 2). An index the model rejects, as for row 0, gives an empty
    // rectangle.
    const QModelIndex index = view->model()->index(row - 1, col);
    return index.isValid() ? view->visualRect(index) : QRect();
}

} // namespace

// Needs GrdHotel and its binding to exist already, since the tab's controls are hung on them. The
// order below matters as well: controls are filled before their signals are connected, so start
// values are not reported to HotelItems as input.
QWidget *FFolder::buildHotelFrame() {
    HotelItems &items = HotelItems::of(*model_);
    auto *relay = new HotelRelay(items, this);
    this->relay(relay);

    // ---- The hotel tab ----
    QWidget *page = GrdHotel->parentWidget();
    auto *BtnH2Hotel = core::namedChild<QPushButton>(GrdHotel, QStringLiteral("BtnH2Hotel"),
                                                     QStringLiteral("..."));
    binding(FolderGrid::GrdHotel)->SetColumnPicker(hic::Supplier, BtnH2Hotel);
    // A check-in or check-out typed whole ("20/12/2026") or as a day goes to the grid as typed.
    auto *dtpHotel = core::namedChild<core::forms::CellDateEdit>(GrdHotel->viewport(),
                                                                 QStringLiteral("dtpHotel"));
    dtpHotel->onTyped = [&items](const QString &text) { items.setDtpHotel(text); };
    // Like dtpHotel, the list is a child of the grid's viewport, not of the grid. Its geometry is
    // later taken from visualRect, whose coordinates are those of the viewport; under another
    // parent it would sit beside its cell.
    auto *cmbHotelStatus =
        core::namedChild<QComboBox>(GrdHotel->viewport(), QStringLiteral("cmbHotelStatus"));
    // Editable so that a status outside the two listed can be shown and typed. The pickersChanged
    // handler also relies on it: lineEdit() is null on a list that can't be edited.
    cmbHotelStatus->setEditable(true);
    // Filling an empty list makes its first entry current. The change signal is connected further
    // down, so this "OK" is not written into a hotel row.
    cmbHotelStatus->addItems({QStringLiteral("OK"), QStringLiteral("Pending")});
    for (QWidget *w : {static_cast<QWidget *>(dtpHotel), static_cast<QWidget *>(cmbHotelStatus)}) {
        // The window leaves their Esc to them: it takes back the cell only.
        w->setProperty("cellPicker", true);
        w->hide();
        w->installEventFilter(relay);
    }
    relay->dtpHotel = dtpHotel;
    relay->cmbHotelStatus = cmbHotelStatus;
    // The cell editor is found by name and may be absent. The refusal of typing then still works
    // through the filter on the grid itself, while the double-click rule has nothing to watch.
    relay->txtGrdHotel = GrdHotel->findChild<QLineEdit *>(QStringLiteral("txtGrdHotel"));
    if (relay->txtGrdHotel)
        relay->txtGrdHotel->installEventFilter(relay);
    relay->grid = GrdHotel;
    GrdHotel->installEventFilter(relay);
    auto *cmdCRS =
        core::namedChild<QPushButton>(page, QStringLiteral("cmdCRS"), QStringLiteral("CRS"));
    auto *cmdInventory = core::namedChild<QPushButton>(page, QStringLiteral("cmdInventory"),
                                                       QStringLiteral("Inventory"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdCRS, cmdInventory}) {
        // In a dialog an auto-default button can answer Enter with a click, and Enter is the key
        // that moves between cells here.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    if (auto *layout = qobject_cast<QVBoxLayout *>(page->layout()))
        layout->addLayout(buttons);
    connect(cmdCRS, &QPushButton::clicked, this, [&items] { items.cmdCRS_Click(); });
    connect(cmdInventory, &QPushButton::clicked, this, [this] { cmdInventory_Click(); });
    connect(GrdHotel, &QTableView::clicked, this, [&items] { items.GrdHotel_Click(); });
    // The button runs the form's own cmdInventory_Click. HotelItems' handler is not connected to
    // it but left on the form as a callable, just as openLookup below gives HotelItems a way to
    // have the form open a pick list.
    openHotelInventory = [&items] { items.cmdInventory_Click(); };
    items.openLookup = [this](const FolderLookup &l) { openLookup(l); };

    // The second way into setDtpHotel: onTyped passes text as typed, this passes a date picked or
    // stepped, in display form. Setting the date from the pickersChanged handler fires it too, so
    // HotelItems can get its own date back.
    connect(dtpHotel, &QDateEdit::dateChanged, this, [&items, dtpHotel] {
        items.setDtpHotel(platform::dates::toDisplay(dtpHotel->date()));
    });
    connect(cmbHotelStatus, &QComboBox::currentTextChanged, this,
            [&items](const QString &text) { items.cmbHotelStatus_Change(text); });

    // ---- The frame ----
    auto *frame = core::namedChild<QFrame>(this, QStringLiteral("FrmHotel"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->setWindowTitle(QStringLiteral("Hotel Details"));
    frame->hide();
    auto *SSTab3 = core::namedChild<QTabWidget>(frame, QStringLiteral("SSTab3"));
    auto *details = new QWidget;
    SSTab3->addTab(details, QStringLiteral("Hotel Details"));
    auto *form = new QGridLayout(details);
    // The object name is what ties a box to the rest: tags, model boxes and control() all go by
    // it. Renaming a box here means renaming it wherever that name is used as a key.
    const auto box = [&](const char *name) {
        return core::namedChild<QLineEdit>(details, QString::fromLatin1(name));
    };
    const auto pick = [&](const char *name) {
        auto *b = core::namedChild<QPushButton>(details, QString::fromLatin1(name),
                                                QStringLiteral("..."));
        b->setAutoDefault(false);
        return b;
    };
    QLineEdit *txtSupp = box("txtSupp"), *txtSuppUCode = box("txtSuppUCode"),
              *txtHotel = box("txtHotel"), *txtRoom = box("txtRoom"), *txtCurr1 = box("txtCurr1"),
              *txtEx1 = box("txtEx1"), *txtPro = box("txtPro"), *txtNo = box("txtNo");
    QPushButton *cmdSupp1 = pick("cmdSupp1"), *cmdHotel = pick("cmdHotel"),
                *cmdRoom = pick("cmdRoom"), *cmdCurr = pick("cmdCurr"), *cmdPro = pick("cmdPro");
    // Set before the filter is installed, so this starting tag stays on the box and is not passed
    // to HotelItems.
    txtPro->setProperty("Tag", QStringLiteral("CR"));
    for (QLineEdit *tagged : {txtSupp, txtHotel, txtPro})
        tagged->installEventFilter(relay);
    auto *dtpFrm = hotelDateEdit(details, QStringLiteral("dtpFrm"));
    auto *dtpTo = hotelDateEdit(details, QStringLiteral("dtpTo"));
    auto *cmbPayment = core::namedChild<QComboBox>(details, QStringLiteral("cmbPayment"));
    cmbPayment->addItems({QStringLiteral("We Pay"), QStringLiteral("Customer Paid"),
                          QStringLiteral("Customer Pay Locally")});
    // Adding the entries has selected the first one. Clearing the selection keeps "We Pay" from
    // showing as if it had been chosen.
    cmbPayment->setCurrentIndex(-1);
    std::vector<QPlainTextEdit *> notes;
    // Both editors carry the same object name and differ only in Index: 0 is the note to be
    // printed, 1 the one not to be printed. A search by name alone can't tell them apart.
    for (int i = 0; i < 2; ++i) {
        auto *n = core::namedChild<QPlainTextEdit>(details, QStringLiteral("txtHotelNotes"));
        n->setProperty("Index", i);
        notes.push_back(n);
    }
    int row = 0;
    // Puts the caption in column 0, the widgets from column 1 on, and advances the shared row
    // counter. The widest line, Supplier, has a caption and three widgets, hence the span of four
    // columns for the grid and the button rows below.
    const auto line = [&](const char *caption, std::initializer_list<QWidget *> widgets) {
        form->addWidget(new QLabel(QString::fromLatin1(caption), details), row, 0);
        int col = 1;
        for (QWidget *w : widgets)
            form->addWidget(w, row, col++);
        ++row;
    };
    line("Supplier", {txtSuppUCode, txtSupp, cmdSupp1});
    line("Hotel", {txtHotel, cmdHotel});
    line("Room Type", {txtRoom, cmdRoom});
    line("Currency", {txtCurr1, txtEx1, cmdCurr});
    line("Project", {txtPro, cmdPro});
    line("From", {dtpFrm});
    line("To", {dtpTo});
    line("No. of Nights", {txtNo});
    line("Pay Method", {cmbPayment});
    line("Notes To Be Printed", {notes[0]});
    line("Notes Not To Be Printed", {notes[1]});

    auto *grdHotel1 = core::namedChild<QTableView>(details, QStringLiteral("grdHotel1"));
    auto *txtgrdHote = core::namedChild<QLineEdit>(grdHotel1, QStringLiteral("txtgrdHote"));
    txtgrdHote->setProperty("gridEditor", true);
    auto *nightBinding = new core::forms::GridBinding(items.grdHotel1, this);
    nightBinding->SetAllObjects(grdHotel1, txtgrdHote, nullptr, nullptr, nullptr);
    // A plain QDateEdit, unlike the CellDateEdit over the hotel grid, so it has no onTyped path;
    // the relay's separator rule is what lets a whole date be typed into it.
    auto *dtpGrdH = hotelDateEdit(grdHotel1->viewport(), QStringLiteral("dtpGrdH"));
    dtpGrdH->setProperty("gridEditor", true);
    dtpGrdH->hide();
    dtpGrdH->installEventFilter(relay);
    relay->dtpGrdH = dtpGrdH;
    connect(dtpGrdH, &QDateEdit::dateChanged, this,
            [&items, dtpGrdH] { items.setDtpGrdH(platform::dates::toDisplay(dtpGrdH->date())); });
    form->addWidget(grdHotel1, row++, 0, 1, 4);
    // A picker lies on a cell rectangle worked out when it was placed. Scrolling either grid in
    // either direction changes where that cell is, so HotelItems is told each time.
    for (QTableView *view : {GrdHotel, grdHotel1})
        for (QScrollBar *bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [&items] { items.gridScrolled(); });

    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total"), details));
    for (const char *name : {"txtRooms", "txtRate", "txtFC", "txtLC", "txtTPay"}) {
        QLineEdit *t = box(name);
        t->setReadOnly(true);
        totals->addWidget(t);
    }
    form->addLayout(totals, row++, 0, 1, 4);
    auto *actions = new QHBoxLayout;
    auto *cmdShow = core::namedChild<QPushButton>(details, QStringLiteral("cmdShow"),
                                                  QStringLiteral("Show me"));
    auto *best = new QPushButton(QStringLiteral("Best Supplier"), details);
    auto *availability = new QPushButton(QStringLiteral("Availablity check"), details);
    auto *cmdHSave =
        core::namedChild<QPushButton>(details, QStringLiteral("cmdHSave"), QStringLiteral("Save"));
    auto *cmdHCancel = core::namedChild<QPushButton>(details, QStringLiteral("cmdHCancel"),
                                                     QStringLiteral("Cancel"));
    for (QPushButton *b : {cmdShow, best, availability, cmdHSave, cmdHCancel}) {
        b->setAutoDefault(false);
        actions->addWidget(b);
    }
    form->addLayout(actions, row++, 0, 1, 4);
    (new QVBoxLayout(frame))->addWidget(SSTab3);

    // ---- From the controls to HotelItems ----
    for (QDateEdit *d : {dtpFrm, dtpTo})
        connect(d, &QDateEdit::dateChanged, this, [this, d] {
            // pushing_ is above zero while the form itself writes into its controls. Without the
            // test such a write would go back to the model as if the user had changed the date.
            if (!pushing_)
                model_->setBox(d->objectName(), platform::dates::toDisplay(d->date()));
        });
    // activated is sent for a user's choice only, not for setCurrentIndex, so the boxChanged
    // handler below can set the list without a pushing_ guard.
    connect(cmbPayment, &QComboBox::activated, this, [this, cmbPayment] {
        model_->setBox(QStringLiteral("cmbPayment"), cmbPayment->currentText());
    });
    connect(model_.get(), &FolderWindow::boxChanged, this, [this, cmbPayment](const QString &n) {
        // The text has to match an entry exactly. An empty or unknown value finds index -1, which
        // leaves the list with nothing selected.
        if (n == QLatin1String("cmbPayment"))
            cmbPayment->setCurrentIndex(cmbPayment->findText(model_->box(n)));
    });
    // Builds the click handler of a pick button: the button's name selects the lookup, and the
    // follow-up runs once openLookup returns, whether or not something was picked.
    const auto lookupThen = [this](const char *button, std::function<void()> after) {
        return [this, button, after] {
            openLookup(HotelItems::lookup(QString::fromLatin1(button)));
            if (after)
                after();
        };
    };
    // The button holds the focus after its click, so this goes on to the control after it in tab
    // order. The hotel pick is the exception and sends the focus to the supplier code.
    const auto tab = [this] { focusNextChild(); };
    connect(cmdSupp1, &QPushButton::clicked, this, lookupThen("cmdSupp1", tab));
    connect(cmdHotel, &QPushButton::clicked, this,
            lookupThen("cmdHotel", [txtSuppUCode] { txtSuppUCode->setFocus(); }));
    connect(cmdRoom, &QPushButton::clicked, this, lookupThen("cmdRoom", tab));
    connect(cmdCurr, &QPushButton::clicked, this, lookupThen("cmdCurr", tab));
    connect(cmdPro, &QPushButton::clicked, this, lookupThen("cmdPro", tab));
    connect(cmdHSave, &QPushButton::clicked, this, [this, &items] {
        items.cmdHSave();
        core::ClearCrTextBoxes(this);
    });
    connect(cmdHCancel, &QPushButton::clicked, this, [&items] { items.cmdHCancel(); });
    connect(cmdShow, &QPushButton::clicked, this, [this, &items] {
        // The tag of txtHotel identifies the hotel while the box holds the text shown for it, so
        // both are passed. The card has to be filled before exec, which blocks until it is closed.
        FShowMeHotel card(this);
        card.selRecords(model_->context().company, items.tag(QStringLiteral("txtHotel")),
                        model_->box(QStringLiteral("txtRoom")),
                        model_->box(QStringLiteral("txtHotel")));
        card.exec();
    });
    addKeyHandler([this, txtSuppUCode, cmdSupp1](int KeyCode, int Shift) {
        // Plain Enter (13) in a filled supplier code moves to its pick button. With an empty box,
        // another key or the focus elsewhere the handler returns false and leaves the key
        // unclaimed.
        if (KeyCode != 13 || Shift != 0 || focusWidget() != txtSuppUCode ||
            txtSuppUCode->text().isEmpty())
            return false;
        cmdSupp1->setFocus();
        return true;
    });

    // ---- From HotelItems to the controls ----
    connect(&items, &HotelItems::tagChanged, this,
            [this](const QString &name, const QString &value) {
                // The other half of the tag link. The write raises the relay's property event,
                // which finds HotelItems already holding the value and stops there.
                if (QWidget *w = control(name); w && w->property("Tag").toString() != value)
                    w->setProperty("Tag", value);
            });
    connect(&items, &HotelItems::frameShownChanged, this, [this, frame, SSTab3](bool shown) {
        if (shown) {
            // The geometry is taken at each showing, so the frame fits SSTab1 even if the window
            // was resized while it was hidden.
            frame->setGeometry(SSTab1->geometry());
            SSTab3->setCurrentIndex(0);
            frame->show();
            frame->raise();
        } else {
            frame->hide();
        }
    });
    connect(&items, &HotelItems::focusRequested, this, [this](const QString &name) {
        // Qt remembers a focus request on a hidden widget and grants it when the widget appears.
        // The test drops such requests instead of letting them take the focus later.
        if (QWidget *w = control(name); w && w->isVisible() && w->isEnabled())
            w->setFocus();
    });
    connect(&items, &HotelItems::pickersChanged, this,
            [this, &items, dtpHotel, cmbHotelStatus, dtpGrdH, grdHotel1] {
                const auto place = [](QWidget *w, QTableView *view, const core::STDGRID &grid,
                                      const HotelItems::CellPicker &picker) {
                    const QRect cell = hotelCellRect(view, grid.Row(), grid.Col());
                    // Has to be worked out before the widget is shown or moved. It is true when
                    // the picker was hidden or sat on another cell; a refresh on the same cell
                    // gives false, so text being typed is not selected again and overwritten by
                    // the next key.
                    const bool arrived = !w->isVisible() || w->geometry() != cell;
                    w->setVisible(picker.visible);
                    if (!picker.visible)
                        return;
                    w->setGeometry(cell);
                    w->raise();
                    w->setFocus();
                    // A date typed over the cell replaces it, day first; the arrows step it.
                    if (auto *date = qobject_cast<QDateEdit *>(w); date && arrived) {
                        date->setSelectedSection(QDateTimeEdit::DaySection);
                        if (auto *typed = dynamic_cast<core::forms::CellDateEdit *>(date))
                            typed->cellEntered();
                    }
                    // Typing replaces the status, as in any other cell.
                    if (auto *list = qobject_cast<QComboBox *>(w); list && arrived)
                        list->lineEdit()->selectAll();
                };
                // A counter, not a flag, so nested writes don't end the guard early. Each increase
                // needs its decrease, so the handler must not return in between.
                ++pushing_;
                const QDate hotelDate = platform::dates::parseDisplay(items.dtpHotel().text);
                // Text that doesn't parse leaves the box on its earlier date.
                if (hotelDate.isValid())
                    dtpHotel->setDate(hotelDate);
                cmbHotelStatus->setCurrentText(items.cmbHotelStatus().text);
                const QDate nightDate = platform::dates::parseDisplay(items.dtpGrdH().text);
                if (nightDate.isValid())
                    dtpGrdH->setDate(nightDate);
                // Placing comes after the values are set: the selection made on arrival must cover
                // the new text, and setting the text later would undo it. Each visible picker also
                // takes the focus, so the last one placed would keep it.
                place(dtpHotel, GrdHotel, model_->GrdHotel, items.dtpHotel());
                place(cmbHotelStatus, GrdHotel, model_->GrdHotel, items.cmbHotelStatus());
                place(dtpGrdH, grdHotel1, items.grdHotel1, items.dtpGrdH());
                --pushing_;
            });
    connect(&items, &HotelItems::reservationRequested, this,
            [this](int itemRow, bool fromDblClick) {
                // exec runs inside the signal, so HotelItems continues after its emit only once
                // the reservation dialog is closed.
                FHotelCRS dialog(*model_, this);
                dialog.fillFromRow(itemRow, fromDblClick);
                dialog.exec();
            });
    return frame;
}

// This and the forwarders below fetch HotelItems from the model at each call and keep no state of
// their own, so they act on the same data as the controls above.
void FFolder::txtGrdHotel_DblClick() {
    HotelItems::of(*model_).txtGrdHotel_DblClick();
}

void FFolder::txtGrdhotel_Change() {
    HotelItems::of(*model_).txtGrdhotel_Change();
}

bool FFolder::FoundHotelError() {
    return HotelItems::of(*model_).FoundHotelError();
}

void FFolder::grdHotel1_LeaveCell() {
    HotelItems::of(*model_).grdHotel1_LeaveCell();
}

void FFolder::findTotal() {
    HotelItems::of(*model_).findTotal();
}

void FFolder::selRecords() {
    HotelItems::of(*model_).selRecords();
}

} // namespace tarvik::travel::folder::forms
