// The air-ticket tab and the ticket frame FrmTicketDetails shown over it: booking details, fare
// construction and the pricing lines of one ticket row. Its boxes are the window's boxes by name;
// the rules are the window's (FolderWindowTickets.cpp). The date boxes take the calendar's pick by
// the keys "TicketDate1" to "TicketDate3".
#include "travel/folder/forms/FFolder.h"

#include "core/forms/ClassFormSeting.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/PickListPort.h"
#include "platform/Messages.h"
#include "travel/folder/TicketLines.h"
#include "travel/folder/forms/TicketGridFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

namespace {

// The position is handed to SetMonthView as it stands, top first and then left.
struct TicketDate {
    const char *button, *box, *caption, *key;
    qint64 top, left; // twips
};

// The key numbers do not follow the row order: the ticket date has key 3, the before date 1 and
// the after date 2. Match a picked date by its key, not by its place in this table.
const TicketDate kTicketDates[] = {
    {"cmdTickDate", "txtTickdate", "Ticket Date", "TicketDate3", 2700, 8000},
    {"cmdBDate", "txtBDate", "Before Date", "TicketDate1", 4000, 7500},
    {"cmdADate", "txtADate", "After Date", "TicketDate2", 4300, 7500},
};

// The box name becomes the object name of the line edit, by which other code can find it.
struct TicketBox {
    const char *box, *caption, *lookup; // lookup: the pick button beside the box, or nullptr
};

// The order here is the order on screen. The nine entries fill rows 0 to 8, the dates follow in
// rows 9 to 11, the journey takes row 12 and the check boxes row 13. A lookup name is both the
// button's object name and the argument to ticketFrameLookup.
const TicketBox kBookingBoxes[] = {
    {"txtTickNo", "Ticket Number", nullptr},
    {"txtTickTyp", "Ticket Type", nullptr},
    {"txtAirLn", "Airline", "cmdAir"},
    {"txtDepCty", "Departure City", "cmdDep"},
    {"txtArrCty", "Arrival City", "cmdArr"},
    {"txtBookBy", "Issued By", nullptr},
    {"txtIATA", "IATA No", nullptr},
    {"txtVendor", "Validating Airline", "cmdVen"},
    {"txtGDS", "GDS", nullptr},
};
// The loop over these reads only box and caption, so a lookup name entered here would create no
// button.
const TicketBox kFareBoxes[] = {
    {"txtCurr", "Currency", nullptr}, {"txtFare", "Fare", nullptr},
    {"txtEx", "Exchange", nullptr},   {"txtFN", "Fare Name", nullptr},
    {"txtFB", "Fare Basis", nullptr}, {"txtRemarks", "Remarks", nullptr},
};
// Boxes the frame keeps without showing them.
const char *const kTicketHiddenBoxes[] = {"txtRow",     "txtFName",    "txtVenCode",
                                          "txtAirCode", "txtCtyCode1", "txtCtyCode2"};
const char *const kTicketTotals[] = {"txtBuyT", "txtCommPT", "txtCommAT", "txtSellT"};

// The pricing lines flxPrice with their floating editor txtGrdPrice.
class TicketPriceView : public QTableView {
public:
    // The editor is a child of the viewport, not of the view, so that rectangles from visualRect
    // can be used as its geometry without conversion.
    TicketPriceView(FolderWindow &window, QWidget *parent)
        : QTableView(parent), window_(window),
          editor_(core::namedChild<QLineEdit>(viewport(), QStringLiteral("txtGrdPrice"))) {
        setObjectName(QStringLiteral("flxPrice"));
        editor_->setProperty("gridEditor", true);
        editor_->hide();
        editor_->installEventFilter(this);
        // The model must be set before the connection to selectionModel() below, because setModel
        // gives the view a new selection model.
        setModel(&window_.flxPrice);
        // Qt's own cell editors stay shut; typing goes through the floating editor alone.
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::SingleSelection);
        verticalHeader()->hide();
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current) {
                    // Changes made by sync itself are ignored, otherwise the window would be told
                    // to move to the cell it has just reported. The window counts price rows from
                    // 1 and the model from 0, so a click on model row 0 asks for row 1.
                    if (!syncing_ && current.isValid()) {
                        window_.moveToPriceCell(current.row() + 1, current.column());
                        sync();
                    }
                });
        // textEdited fires for the user's typing but not for setText, so the text that sync writes
        // is not sent back to the window.
        connect(editor_, &QLineEdit::textEdited, this,
                [this](const QString &text) { window_.typeIntoPriceEditor(text); });
        connect(&window_, &FolderWindow::stateChanged, this, [this] { sync(); });
        connect(&window_, &FolderWindow::focusRequested, this, [this](const QString &control) {
            // A request that comes while the editor is hidden is dropped, not remembered.
            if (control == QLatin1String("txtGrdPrice") && editor_->isVisible()) {
                editor_->setFocus();
                editor_->selectAll();
            }
        });
    }

    // Copies the window's current cell and editor state into the view. The window holds the truth;
    // the view keeps no position of its own beyond Qt's current index.
    void sync() {
        syncing_ = true;
        // Price row 1 is model row 0. When the window's position gives no valid index, the current
        // cell is left alone and the editor is hidden.
        const QModelIndex index =
            window_.flxPrice.index(window_.priceRow() - 1, window_.priceCol());
        if (index.isValid() && currentIndex() != index)
            setCurrentIndex(index);
        editor_->setVisible(window_.priceEditor().visible && index.isValid());
        // isVisible() is also false while a parent is hidden, so geometry and text are skipped
        // until a sync runs with the ticket frame on screen.
        if (editor_->isVisible()) {
            editor_->setGeometry(visualRect(index));
            // setText moves the cursor to the end, so it is called only when the text really
            // differs. Otherwise each sync during typing in the middle of a value would throw the
            // cursor out of place.
            if (editor_->text() != window_.priceEditor().text)
                editor_->setText(window_.priceEditor().text);
        }
        syncing_ = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == editor_ && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The window handles Enter and may change the cell or the editor, so the view is
                // synced at once. The key is then swallowed.
                window_.txtGrdPrice_KeyDown(key->key());
                sync();
                return true;
            }
            const QString text = key->text();
            // Characters below 32, such as Backspace and Tab, go straight to the editor. For the
            // others 0 from the window refuses the key; any other result lets the typed character
            // in as it is.
            if (!text.isEmpty() && text.at(0).unicode() >= 32 &&
                window_.txtGrdPrice_KeyPress(text.at(0).unicode()) == 0)
                return true;
        }
        return QTableView::eventFilter(watched, event);
    }
    void scrollContentsBy(int dx, int dy) override {
        // The window leaves the price cell before the contents move, while the editor still lies
        // over the cell it belongs to.
        window_.flxPrice_LeaveCell();
        QTableView::scrollContentsBy(dx, dy);
    }

private:
    FolderWindow &window_;
    QLineEdit *editor_;
    bool syncing_ = false;
};

QPushButton *ticketButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = core::namedChild<QPushButton>(parent, QString::fromLatin1(name), caption);
    // In a dialog an auto-default button can be pressed by Enter from another field, which would
    // open a list or save by accident.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Also sets GrdAirTickets and openCurrentTicket, so code that uses either must run after this
// method.
QWidget *FFolder::buildTicketTab() {
    auto *tab = new TicketGridFrame(*model_, nullptr);
    GrdAirTickets = tab->grid();
    openCurrentTicket = [this] { model_->txtGrdAirTick_DblClick(); };
    // Esc, Page Up and Page Down act on the frame while it is open.
    addKeyHandler([this](int KeyCode, int Shift) {
        FolderWindow &m = *model_;
        // With any modifier held the keys are left to other handlers. True means the key was used,
        // false that it goes on.
        if (Shift != 0)
            return false;
        if (KeyCode == 27 && (m.FrmTicketDetailsVisible || m.FrmReCan1Visible)) {
            // If both frames are open, Esc acts on the ticket frame and leaves FrmReCan1 as it is.
            // The price cell is left before the cancel runs.
            if (m.FrmTicketDetailsVisible) {
                m.flxPrice_LeaveCell();
                m.cmdTickCan_Click();
            } else {
                // The flag is a plain member, so the signal must be sent by hand for the widgets
                // to follow it.
                m.FrmReCan1Visible = false;
                emit m.stateChanged();
            }
            return true;
        }
        if ((KeyCode == 33 || KeyCode == 34) && m.FrmTicketDetailsVisible) {
            // Page Up (33) passes -1 and Page Down (34) passes 1.
            m.pageTicket(KeyCode == 33 ? -1 : 1);
            return true;
        }
        return false;
    });
    return tab;
}

// Builds the frame once, hidden and outside any layout of the window. From then on the
// stateChanged handler at the end shows, centres and fills it, while the widgets' own signals
// carry the user's input to the model.
QWidget *FFolder::buildTicketFrame() {
    auto *frame = core::namedChild<QFrame>(this, QStringLiteral("FrmTicketDetails"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    frame->hide();
    auto *SSTab2 = core::namedChild<QTabWidget>(frame, QStringLiteral("SSTab2"));
    auto *page = new QWidget;
    SSTab2->addTab(page, QStringLiteral("Ticket"));

    // Booking details.
    auto *booking = new QGroupBox(QStringLiteral("Booking  Details"), page);
    auto *b = new QGridLayout(booking);
    int row = 0;
    for (const TicketBox &l : kBookingBoxes) {
        auto *box = core::namedChild<QLineEdit>(booking, QString::fromLatin1(l.box));
        b->addWidget(new QLabel(QString::fromLatin1(l.caption), booking), row, 0);
        b->addWidget(box, row, 1);
        if (l.lookup) {
            // The name is copied into a QString that the click handler keeps by value. The model
            // supplies the query, heading, position and return key for that button; when it has no
            // lookup to offer, the click does nothing.
            const QString name = QString::fromLatin1(l.lookup);
            connect(ticketButton(booking, l.lookup, QStringLiteral("...")), &QPushButton::clicked,
                    this, [this, name] {
                        if (const auto lookup = model_->ticketFrameLookup(name))
                            core::pickFromList({lookup->sql,
                                                {},
                                                lookup->heading,
                                                3255,
                                                5625,
                                                lookup->top,
                                                lookup->left,
                                                QStringLiteral("FFolder"),
                                                lookup->returnKey});
                    });
            // The button made just above is fetched again by name from the whole window, so its
            // name must be unique there or a different button could be moved into this grid.
            b->addWidget(findChild<QPushButton *>(name), row, 2);
        }
        ++row;
    }
    for (const TicketDate &d : kTicketDates) {
        auto *box = core::namedChild<QLineEdit>(booking, QString::fromLatin1(d.box));
        auto *pick = ticketButton(booking, d.button, QStringLiteral("..."));
        b->addWidget(new QLabel(QString::fromLatin1(d.caption), booking), row, 0);
        b->addWidget(box, row, 1);
        b->addWidget(pick, row++, 2);
        // The entry is captured by value; its pointers refer to string literals and stay valid.
        connect(pick, &QPushButton::clicked, this, [this, d] {
            core::forms::ClassFormSeting::shared().SetMonthView(d.top, d.left, this,
                                                                QString::fromLatin1(d.key));
        });
    }
    auto *cmbJourney = core::namedChild<QComboBox>(booking, QStringLiteral("cmbJourney"));
    // The model stores the index, not the text: 0 is blank, 1 is Return and 2 is One way.
    // Reordering the items would change the meaning of stored values. The trailing spaces are part
    // of the text, so a comparison with plain "Return" would fail.
    cmbJourney->addItems({QString(13, QLatin1Char(' ')),
                          QStringLiteral("Return") + QString(10, QLatin1Char(' ')),
                          QStringLiteral("One way")});
    b->addWidget(new QLabel(QStringLiteral("Journey"), booking), row, 0);
    b->addWidget(cmbJourney, row++, 1);
    auto *chkBSP = core::namedChild<QCheckBox>(booking, QStringLiteral("chkBSP"));
    chkBSP->setText(QStringLiteral("BSP"));
    auto *chkComOnly = core::namedChild<QCheckBox>(booking, QStringLiteral("chkComOnly"));
    chkComOnly->setText(QStringLiteral("Direct Sales"));
    chkComOnly->setProperty("Index", 0);
    b->addWidget(chkBSP, row, 0);
    b->addWidget(chkComOnly, row++, 1);

    // Fare construction.
    auto *fare = new QGroupBox(QStringLiteral("Fare Construction/Fare Remarks"), page);
    auto *f = new QGridLayout(fare);
    // The fare group has a grid of its own, so its rows start again from 0.
    row = 0;
    for (const TicketBox &l : kFareBoxes) {
        f->addWidget(new QLabel(QString::fromLatin1(l.caption), fare), row, 0);
        f->addWidget(core::namedChild<QLineEdit>(fare, QString::fromLatin1(l.box)), row++, 1);
    }
    for (const char *name : kTicketHiddenBoxes)
        core::namedChild<QLineEdit>(fare, QString::fromLatin1(name))->hide();

    // Pricing.
    auto *pricing = new QGroupBox(QStringLiteral("Pricing"), page);
    auto *p = new QVBoxLayout(pricing);
    auto *price = new TicketPriceView(*model_, pricing);
    p->addWidget(price);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total"), pricing));
    for (const char *name : kTicketTotals)
        totals->addWidget(core::namedChild<QLineEdit>(pricing, QString::fromLatin1(name)));
    p->addLayout(totals);

    auto *commands = new QHBoxLayout;
    auto *cmdViewRecord = ticketButton(page, "cmdViewRecord", QStringLiteral("View Record"));
    auto *cmdTickSave = ticketButton(page, "cmdTickSave", QStringLiteral("Save"));
    auto *cmdTickCan = ticketButton(page, "cmdTickCan", QStringLiteral("Cancel"));
    commands->addWidget(cmdViewRecord);
    commands->addStretch();
    commands->addWidget(cmdTickSave);
    commands->addWidget(cmdTickCan);

    // Booking spans both rows on the left, with fare above pricing on the right and the buttons
    // across the full width below.
    auto *grid = new QGridLayout(page);
    grid->addWidget(booking, 0, 0, 2, 1);
    grid->addWidget(fare, 0, 1);
    grid->addWidget(pricing, 1, 1);
    grid->addLayout(commands, 2, 0, 1, 2);
    (new QVBoxLayout(frame))->addWidget(SSTab2);

    connect(cmdTickSave, &QPushButton::clicked, this, [this] { model_->cmdTickSave_Click(); });
    connect(cmdTickCan, &QPushButton::clicked, this, [this] { model_->cmdTickCan_Click(); });
    connect(cmdViewRecord, &QPushButton::clicked, this, [this] {
        // An empty path means there is nothing to open and no message is shown. The message
        // appears only when the system refuses to open the file.
        const QString path = model_->cmdViewRecord_Path();
        if (!path.isEmpty() && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            platform::Messages::show(QStringLiteral("The file could not be opened: ") + path,
                                     QStringLiteral("Morvane"));
    });
    // clicked and, for the combo, activated fire only on user action. The stateChanged handler can
    // therefore set these widgets without the values coming back to the model as new input.
    connect(chkBSP, &QCheckBox::clicked, this, [this](bool ticked) { model_->setChkBSP(ticked); });
    connect(chkComOnly, &QCheckBox::clicked, this,
            [this](bool ticked) { model_->setChkComOnly(ticked); });
    connect(cmbJourney, &QComboBox::activated, this,
            [this](int index) { model_->cmbJourney = index; });
    // The frame follows the window: shown, ticked, chosen, and the cities' names as tooltips.
    connect(model_.get(), &FolderWindow::stateChanged, frame,
            [this, frame, chkBSP, chkComOnly, cmbJourney, price] {
                const FolderWindow &m = *model_;
                frame->setVisible(m.FrmTicketDetailsVisible);
                // The size is settled before the move because centring depends on it. A frame 700
                // wide in a window 1000 wide lands at x 150; one 1200 wide would give -100 and is
                // held at 0, so its left edge stays in view. raise() puts it above the window's
                // other children.
                if (m.FrmTicketDetailsVisible) {
                    frame->adjustSize();
                    frame->move(std::max(0, (width() - frame->width()) / 2),
                                std::max(0, (height() - frame->height()) / 2));
                    frame->raise();
                }
                chkBSP->setChecked(m.chkBSP);
                chkComOnly->setChecked(m.chkComOnly);
                // An index outside the list leaves the shown choice unchanged.
                if (m.cmbJourney >= 0 && m.cmbJourney < cmbJourney->count())
                    cmbJourney->setCurrentIndex(m.cmbJourney);
                for (const char *name : {"txtDepCty", "txtArrCty"})
                    if (auto *box = findChild<QLineEdit *>(QString::fromLatin1(name)))
                        box->setToolTip(m.boxToolTip(QString::fromLatin1(name)));
                // The view also syncs on its own connection, but that was made earlier and so runs
                // before the frame is shown. This second call places and fills the price editor
                // once the frame is visible.
                price->sync();
            });
    return frame;
}

} // namespace tarvik::travel::folder::forms
