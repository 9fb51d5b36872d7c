// The segment frame FrmAirSegment over the window, the add and delete buttons of the Air
// Segments tab and the segment grid's double-click and city tooltip. The rules are the window's
// (FolderWindowSegments.cpp).
#include "travel/folder/forms/FFolder.h"

#include "core/grid/KeyFilters.h"
#include "core/ui/FormBuilder.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

namespace tarvik::travel::folder::forms {

namespace {

struct FrameBox {
    // The name becomes the object name of the box, by which the event filter and the button table
    // find it. The caption is shown as written, leading blanks included.
    const char *name;
    const char *caption;
};

// Above the pages, then the Flight Information page, then the Meal and Seat Info page.
const FrameBox kTopBoxes[] = {
    {"txtAirLine", " Airline "},
    {"txtFlightNo", " Flight No"},
    {"DtpAirSegDate", " Date"},
    {"txtClass", " Class"},
    {"txtSeats", " Seats"},
    {"txtAirSegStatus", " Status"},
    {"txtDepCity", " Dep. City"},
    {"txtArrCity", " Arr.City"},
    {"txtDepTime", " Dep.Time"},
    {"txtArrTime", " Arr.Time "},
    {"txts", " S"},
    {"txtSlno", " Sl.No."},
};
// The order is the layout: boxPage sets two boxes to a row, so DtpArrDate and txtChkIn share the
// first row and the ninth box, txtArrTerm, stands alone on the fifth.
const FrameBox kFlightBoxes[] = {
    {"DtpArrDate", " Arr.Date"},
    {"txtChkIn", " Ck. In"},
    {"txtBookedVia", " Booked Via"},
    {"txtDepTerm", " Dep. Term"},
    {"txtPNRNo", " PNR #"},
    {"txtFareBasis", " Fare Basis"},
    {"txtBaggAllow", " Bagged Allowance"},
    {"txtFltTime", " Flt. Time"},
    {"txtArrTerm", " Arr. Term"},
};
const FrameBox kMealBoxes[] = {{"txtMealInfo", " Meal Info"}, {"txtSeatInfo", " Seat Info"}};

// Boxes of the lookup buttons: the button takes the focus when its box is left empty.
const std::pair<const char *, const char *> kLookupButtons[] = {
    {"txtAirLine", "BtnH2Airine"}, {"txtDepCity", "BtnH2DepCity"}, {"txtArrCity", "BtnH2ArrCity"}};

// Matched against the object name of the box that gets the key, so an entry takes effect only if
// it is spelled as in the tables above.
const QStringList kNumericBoxes = {QStringLiteral("txtSeats"), QStringLiteral("txtDepTime"),
                                   QStringLiteral("txtArrTime"), QStringLiteral("txtFltTime")};

// The frame's key filters, its leaving rules and the grid's city tooltip.
class SegmentEvents : public QObject {
public:
    SegmentEvents(FFolder &folder) : QObject(&folder), folder_(folder) {}

protected:
    // One filter serves the frame's line edits and the grid's viewport. Only a refused digit-box
    // key and the tooltip are swallowed; the focus events are watched and then passed on, as the
    // boxes need them too.
    bool eventFilter(QObject *watched, QEvent *event) override {
        FolderWindow &w = folder_.window();
        const QString name = watched->objectName();
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            // The filter also gets the text already in the box, so it can judge a character by
            // what stands before it. A result of 0 refuses the key. Keys without text, such as the
            // arrows, are not tested.
            if (edit && kNumericBoxes.contains(name) && typed.size() == 1 &&
                core::NumericKeyFilter(typed.at(0).unicode(), edit->text()) == 0)
                return true;
            return false;
        }
        // Every line edit of the frame comes through here, but three names have a leaving rule.
        // The reason for the focus loss is not looked at, so switching to another window runs the
        // rule as well.
        case QEvent::FocusOut:
            // After the focus change: the leaving rule may move the focus again.
            QTimer::singleShot(0, &folder_, [&w, name] {
                if (name == QLatin1String("txtAirLine"))
                    w.txtAirLine_LostFocus();
                else if (name == QLatin1String("txtDepCity"))
                    w.txtDepCity_LostFocus();
                else if (name == QLatin1String("txtArrCity"))
                    w.txtArrCity_LostFocus();
            });
            return false;
        case QEvent::FocusIn:
            // A mouse click sets the caret after the focus arrives and would clear a selection
            // made at once, hence the delay. The length 15 is cut to the text, so a date of 11
            // characters is selected whole. The box is the timer's context, so nothing runs if it
            // is gone by then.
            if (auto *edit = qobject_cast<QLineEdit *>(watched);
                edit && name == QLatin1String("DtpAirSegDate"))
                QTimer::singleShot(0, edit, [edit] { edit->setSelection(0, 15); });
            return false;
        case QEvent::ToolTip: {
            auto *help = static_cast<QHelpEvent *>(event);
            // indexAt expects viewport coordinates, which is why the filter sits on the grid's
            // viewport and not on the grid. The model row is raised by one for the window: model
            // row 0 is grid row 1.
            const QModelIndex at = folder_.GrdAirSeg->indexAt(help->pos());
            if (at.isValid())
                if (const auto tip = w.GrdAirSeg_ToolTip(at.row() + 1, at.column()))
                    tip_ = *tip;
            // No answer from the window leaves tip_ alone, while an empty answer replaces it and
            // hides the tooltip here.
            if (tip_.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip_, folder_.GrdAirSeg->viewport());
            return true;
        }
        default:
            return false;
        }
    }

private:
    FFolder &folder_;
    QString tip_; // an unknown code keeps the tooltip as it was
};

// Lays out the boxes from first up to but not including last, two to a row. Each takes three
// columns: caption, box and one left free for a lookup button. Box 7 of the top table, txtArrCity,
// gets row 3, its caption in column 3 and its box in column 4, with column 5 free.
QWidget *boxPage(QWidget *parent, const FrameBox *first, const FrameBox *last) {
    auto *page = new QWidget(parent);
    auto *grid = new QGridLayout(page);
    int i = 0;
    for (const FrameBox *b = first; b != last; ++b, ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(b->caption), page), i / 2, (i % 2) * 3);
        grid->addWidget(core::namedChild<QLineEdit>(page, QString::fromLatin1(b->name)), i / 2,
                        (i % 2) * 3 + 1);
    }
    return page;
}

} // namespace

// Needs GrdAirSeg placed on its page already, because the Add and Delete buttons are put below it.
// The frame starts hidden and is shown only when the window's state says so.
QWidget *FFolder::buildSegmentFrame() {
    FrmAirSegment = core::namedChild<QFrame>(this, QStringLiteral("FrmAirSegment"));
    FrmAirSegment->setFrameShape(QFrame::StyledPanel);
    FrmAirSegment->setAutoFillBackground(true);
    FrmAirSegment->hide();
    auto *SSTab4 = core::namedChild<QTabWidget>(FrmAirSegment, QStringLiteral("SSTab4"));
    auto *segment = boxPage(SSTab4, std::begin(kTopBoxes), std::end(kTopBoxes));
    auto *top = static_cast<QGridLayout *>(segment->layout());
    for (const auto &[boxName, buttonName] : kLookupButtons) {
        auto *box = segment->findChild<QLineEdit *>(QString::fromLatin1(boxName));
        // The position is asked of the layout, not worked out again, so a box moved within
        // kTopBoxes takes its button along into the free column on its right.
        int index = top->indexOf(box), row = 0, col = 0, rowSpan = 0, colSpan = 0;
        top->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        auto *button = core::namedChild<QPushButton>(segment, QString::fromLatin1(buttonName),
                                                     QStringLiteral("..."));
        button->setAutoDefault(false);
        top->addWidget(button, row, col + 1);
    }
    auto *chkOpening = core::namedChild<QCheckBox>(segment, QStringLiteral("chkOpening"),
                                                   QStringLiteral("Open Segment"));
    // rowCount is the next free row: twelve boxes fill rows 0 to 5, so the check box goes to row 6
    // and the inner tabs to row 7. The inner tabs are added last so that columnCount already
    // includes the button columns they have to span.
    top->addWidget(chkOpening, top->rowCount(), 1);
    // Kept out of the layout and hidden, yet still a named line edit of the page that can be found
    // like the other boxes.
    auto *txtCollCount = core::namedChild<QLineEdit>(segment, QStringLiteral("txtCollCount"));
    txtCollCount->hide();
    auto *SSAirSeg = core::namedChild<QTabWidget>(segment, QStringLiteral("SSAirSeg"));
    SSAirSeg->addTab(boxPage(SSAirSeg, std::begin(kFlightBoxes), std::end(kFlightBoxes)),
                     QStringLiteral("Flight Information"));
    SSAirSeg->addTab(boxPage(SSAirSeg, std::begin(kMealBoxes), std::end(kMealBoxes)),
                     QStringLiteral("Meal and Seat Info"));
    SSAirSeg->addTab(new QWidget(SSAirSeg), QStringLiteral("Notes"));
    top->addWidget(SSAirSeg, top->rowCount(), 0, 1, top->columnCount());
    SSTab4->addTab(segment, QStringLiteral("Air Segment"));
    auto *cmdAirSegSave = core::namedChild<QPushButton>(
        FrmAirSegment, QStringLiteral("cmdAirSegSave"), QStringLiteral("Save"));
    auto *cmdFrmCancel = core::namedChild<QPushButton>(
        FrmAirSegment, QStringLiteral("cmdFrmCancel"), QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdAirSegSave, cmdFrmCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(FrmAirSegment);
    layout->addWidget(SSTab4);
    layout->addLayout(buttons);

    // Add and delete below the segment grid.
    auto *cmdAirSegAdd = core::namedChild<QPushButton>(
        GrdAirSeg->parentWidget(), QStringLiteral("cmdAirSegAdd"), QStringLiteral("Add"));
    auto *cmdAirSegDelete = core::namedChild<QPushButton>(
        GrdAirSeg->parentWidget(), QStringLiteral("cmdAirSegDelete"), QStringLiteral("Delete"));
    auto *below = new QHBoxLayout;
    for (QPushButton *b : {cmdAirSegAdd, cmdAirSegDelete}) {
        b->setAutoDefault(false);
        below->addWidget(b);
    }
    below->addStretch();
    if (auto *page = qobject_cast<QBoxLayout *>(GrdAirSeg->parentWidget()->layout()))
        page->addLayout(below);

    FolderWindow &w = *model_;
    connect(cmdAirSegAdd, &QPushButton::clicked, this, [&w] { w.cmdAirSegAdd_Click(); });
    connect(cmdAirSegDelete, &QPushButton::clicked, this, [&w] { w.cmdAirSegDelete_Click(); });
    connect(cmdAirSegSave, &QPushButton::clicked, this, [&w] { w.cmdAirSegSave_Click(); });
    connect(cmdFrmCancel, &QPushButton::clicked, this, [&w] { w.cmdFrmCancel_Click(); });
    connect(GrdAirSeg, &QTableView::doubleClicked, this, [&w](const QModelIndex &index) {
        // The handler takes no cell, so the grid is first told which one was double-clicked. Its
        // rows count from 1: a double-click on the first row passes row 1.
        w.GrdAirSeg.gridCellChanged(index.row() + 1, index.column());
        w.GrdAirSeg_DblClick();
    });
    // The button names must match kLookupButtons letter for letter, since they are found by name.
    // Each lookup is built at the click, so it reflects the window's state at that moment and not
    // at the time of connecting.
    for (const auto &[button, lookup] : {std::pair{"BtnH2Airine", &FolderWindow::airlineLookup},
                                         std::pair{"BtnH2DepCity", &FolderWindow::depCityLookup},
                                         std::pair{"BtnH2ArrCity", &FolderWindow::arrCityLookup}})
        connect(FrmAirSegment->findChild<QPushButton *>(QString::fromLatin1(button)),
                &QPushButton::clicked, this,
                [this, lookup = lookup] { openLookup((model_.get()->*lookup)()); });
    // Airline codes are typed in upper case.
    auto *txtAirLine = FrmAirSegment->findChild<QLineEdit *>(QStringLiteral("txtAirLine"));
    // textEdited is sent for typing but not for setText, so the correction doesn't call itself.
    // setText moves the caret to the end, so it is put back: "e" typed before "K" gives "EK" with
    // the caret still after the first letter.
    connect(txtAirLine, &QLineEdit::textEdited, this, [txtAirLine](const QString &text) {
        if (text != text.toUpper()) {
            const int caret = txtAirLine->cursorPosition();
            txtAirLine->setText(text.toUpper());
            txtAirLine->setCursorPosition(caret);
        }
    });
    connect(chkOpening, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when the boxChanged handler below sets the check mark, so pushing_
        // keeps that value from being written back to the model.
        if (!pushing_)
            model_->setBox(QStringLiteral("chkOpening"),
                           on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(model_.get(), &FolderWindow::boxChanged, this, [this, chkOpening](const QString &name) {
        if (name == QLatin1String("chkOpening")) {
            ++pushing_;
            // Only "1", with or without blanks around it, counts as checked; an empty box, "0" or
            // other text clears the mark.
            chkOpening->setChecked(model_->box(name).trimmed() == QLatin1String("1"));
            --pushing_;
        }
    });
    connect(model_.get(), &FolderWindow::stateChanged, this, [this] {
        const bool shown = model_->frmAirSegmentVisible();
        // The frame is centred only as it goes from hidden to shown, so later state changes leave
        // it where it is. A 600 by 400 frame in a 1000 by 700 window starts at (200, 150).
        if (shown && FrmAirSegment->isHidden()) {
            const QSize size = FrmAirSegment->sizeHint();
            FrmAirSegment->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                                       size.width(), size.height());
        }
        FrmAirSegment->setVisible(shown);
        if (shown)
            FrmAirSegment->raise();
    });

    auto *events = new SegmentEvents(*this);
    relay(events);
    // Takes the line edits that exist now, on all pages. A box created after this loop would get
    // neither the digit filter nor a leaving rule.
    for (QLineEdit *box : FrmAirSegment->findChildren<QLineEdit *>())
        box->installEventFilter(events);
    GrdAirSeg->viewport()->installEventFilter(events);
    GrdAirSeg->viewport()->setMouseTracking(true);
    addKeyHandler([this](int KeyCode, int Shift) {
        // With the frame closed its keys are left unclaimed. With it open, Esc (27) or Alt+C
        // cancels and Alt+S saves, through the same window methods as the two buttons. Letters are
        // compared by their upper-case key codes.
        if (!model_->frmAirSegmentVisible())
            return false;
        constexpr int altShift = 4;
        if ((Shift == 0 && KeyCode == 27) || (Shift == altShift && KeyCode == 'C')) {
            model_->cmdFrmCancel_Click();
            return true;
        }
        if (Shift == altShift && KeyCode == 'S') {
            model_->cmdAirSegSave_Click();
            return true;
        }
        return false;
    });
    return FrmAirSegment;
}

// Saves by the same path as the Save button and the Alt+S key, so all three follow the window's
// rules.
void FFolder::cmdAirSegSave_Click() {
    model_->cmdAirSegSave_Click();
}

void FFolder::ClearAirSegment() {
    model_->ClearAirSegment();
}

} // namespace tarvik::travel::folder::forms
