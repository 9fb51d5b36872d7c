/*
 * Works out the VAT return of a period, shows it as rows of amount and VAT captions, prints it,
 * and lists what lies behind a figure. Generate reads the two date boxes, clears the old figures
 * and fills the captions from computeVatReturn. A click on a box button puts its key in the hidden
 * txtSS, whose change signal builds the breakdown panel; a double-click there opens the document
 * behind the row. The breakdown and the print read the date boxes again instead of keeping the
 * generated period. Row, box and key positions are tied by index arithmetic, so their orders must
 * change together.
 */
#include "reports/final/forms/FNetVat.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/FormBuilder.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/books/forms/BookWindowParts.h"
#include "reports/books/forms/VoucherDrillDownPerformer.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/final/VatBreakdown.h"
#include "reports/final/VatReturn.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tarvik::reports::final::forms {

using core::namedChild;
using core::namedChildAt;
using core::rt;
using platform::Messages;

namespace {

// Placeholder for BtnA and BtnF until the first Generate, when ClearReturn empties the captions.
const QString Stars = QString(28, u'*');

// One row of the return: its label, description box and two buttons.
struct RowDef {
    const char *label;
    // Object names, here and in the two button fields: the constructor creates the widgets under
    // them and finds them again by the same text, so a name changed here must change there too.
    const char *box;
    // Starting text of the box. For the first and last rows Generate replaces it when the return
    // brings a label of its own.
    const char *text;
    const char *amount;
    const char *vat;
};

// The order carries meaning: row 0 is the opening amount, rows 1 to 9 are boxes b) to f) in the
// order of the breakdown keys, and row 10 is the net. Moving a row would put figures under the
// wrong description.
constexpr RowDef rowDefs[11] = {
    {"a).", "LblOpp", "   Opening VAT amount ", "BtnA", "BtnATax"},
    {"b).", "Text3", "   Total VAT sales amount", "BtnB", "BtnBTax"},
    {"b2).", "Text2", "   Total VAT manual sales amount", "BtnB2", "BtnB2Tax"},
    {"c).", "Text5", "   Total VAT purchase amount", "BtnC", "BtnCTax"},
    {"c2).", "Text6", "   Total VAT manual purchase amount", "BtnC2", "BtnC2Tax"},
    {"d).", "Text1", "   Total VAT sales return amount", "BtnD", "BtnDTax"},
    {"d2).", "Text7", "   Total VAT manual sales return amount", "BtnD2", "BtnD2Tax"},
    {"e).", "Text4", "   Total VAT purchase return amount", "BtnE", "BtnETax"},
    {"e2).", "Text8", "   Total VAT manual purchase return amount", "BtnE2", "BtnE2Tax"},
    {"f).", "Text9", "   Total VAT petty cash amount", "BtnE3", "BtnE3Tax"},
    {"g).", "LblClose", "   Net VAT", "BtnF", "BtnFTax"},
};

// In twips. Row i starts at 1500 + 400 * i, so the last row, 10, starts at 5500.
constexpr int RowTop = 1500, RowHeight = 400;

void say(const QString &text, platform::Icon icon = platform::Icon::None,
         const QString &title = core::programTitle()) {
    Messages::show(text, title, platform::Buttons::Ok, icon);
}

// The message, and where the account is set.
QString netVatNotSet() {
    return QStringLiteral("Net Vat not set\n\nThe Net VAT account is set in Settings > Company "
                          "Preferences.");
}

} // namespace

FNetVat::FNetVat(QWidget *parent) : engine::ReportGridWindow(parent) {
    books::forms::nameWindow(this, QStringLiteral("FNetVat"),
                             QStringLiteral("Value Added Tax Details"));
    lblMHead = books::forms::headingLabel(this, QStringLiteral("lblMHead"));
    lblMHead->setGeometry(core::twipsToPixels(300), core::twipsToPixels(100),
                          core::twipsToPixels(8000), core::twipsToPixels(400));

    namedChildAt<QLabel>(this, QStringLiteral("lblFrom"), 300, 600, 1800, 300,
                         QStringLiteral("For the period From"));
    DtpDate1 = namedChildAt<QLineEdit>(this, QStringLiteral("DtpDate1"), 2150, 580, 1500, 330);
    BtnHDate = namedChildAt<QPushButton>(this, QStringLiteral("BtnHDate"), 3650, 580, 330, 330,
                                         QStringLiteral("..."));
    namedChildAt<QLabel>(this, QStringLiteral("lblTo"), 4300, 600, 2400, 300,
                         QStringLiteral("To . . . . . . . . . . .  . . . . . ."));
    DtpDate2 = namedChildAt<QLineEdit>(this, QStringLiteral("DtpDate2"), 6700, 580, 1500, 330);
    BtnHDate1 = namedChildAt<QPushButton>(this, QStringLiteral("BtnHDate1"), 8200, 580, 330, 330,
                                          QStringLiteral("..."));

    Shape2 = namedChildAt<QFrame>(this, QStringLiteral("Shape2"), 200, RowTop - 450, 9400,
                                  RowHeight * 11 + 550);
    Shape2->setFrameShape(QFrame::Box);
    namedChildAt<QLabel>(this, QStringLiteral("lblDescription"), 900, RowTop - 380, 4000, 300,
                         QStringLiteral("Description"));
    namedChildAt<QLabel>(this, QStringLiteral("lblAmount"), 5400, RowTop - 380, 1900, 300,
                         QStringLiteral("Amount"));
    namedChildAt<QLabel>(this, QStringLiteral("lblVat"), 7400, RowTop - 380, 1900, 300,
                         QStringLiteral("VAT"));
    int i = 0;
    for (const RowDef &d : rowDefs) {
        const int top = RowTop + i * RowHeight;
        namedChildAt<QLabel>(this, QStringLiteral("lblRow%1").arg(i), 300, top, 550, 350,
                             QString::fromLatin1(d.label));
        auto *box = namedChildAt<QLineEdit>(this, QString::fromLatin1(d.box), 900, top, 4400, 350,
                                            QString::fromLatin1(d.text));
        box->setReadOnly(true);
        auto *amount =
            namedChildAt<QPushButton>(this, QString::fromLatin1(d.amount), 5400, top, 1950, 350);
        auto *vat =
            namedChildAt<QPushButton>(this, QString::fromLatin1(d.vat), 7400, top, 1950, 350);
        // Row i owns slots 2i and 2i + 1, amount before VAT: c2) is row 4, so BtnC2 is slot 8 and
        // BtnC2Tax slot 9.
        captions_[size_t(2 * i)] = amount;
        captions_[size_t(2 * i + 1)] = vat;
        ++i;
    }
    // Finds a widget by the object name the loop above gave it, so these lookups must stay after
    // the loop. A name that matches nothing would give a null pointer.
    const auto button = [this](const char *name) {
        return findChild<QPushButton *>(QString::fromLatin1(name));
    };
    const auto text = [this](const char *name) {
        return findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    LblOpp = text("LblOpp"), Text3 = text("Text3"), Text2 = text("Text2"), Text5 = text("Text5");
    Text6 = text("Text6"), Text1 = text("Text1"), Text7 = text("Text7"), Text4 = text("Text4");
    Text8 = text("Text8"), Text9 = text("Text9"), LblClose = text("LblClose");
    BtnA = button("BtnA"), BtnATax = button("BtnATax"), BtnB = button("BtnB");
    BtnBTax = button("BtnBTax"), BtnB2 = button("BtnB2"), BtnB2Tax = button("BtnB2Tax");
    BtnC = button("BtnC"), BtnCTax = button("BtnCTax"), BtnC2 = button("BtnC2");
    BtnC2Tax = button("BtnC2Tax"), BtnD = button("BtnD"), BtnDTax = button("BtnDTax");
    BtnD2 = button("BtnD2"), BtnD2Tax = button("BtnD2Tax"), BtnE = button("BtnE");
    BtnETax = button("BtnETax"), BtnE2 = button("BtnE2"), BtnE2Tax = button("BtnE2Tax");
    BtnE3 = button("BtnE3"), BtnE3Tax = button("BtnE3Tax"), BtnF = button("BtnF");
    BtnFTax = button("BtnFTax");
    BtnA->setText(Stars);
    BtnF->setText(Stars);

    // Boxes b) to f): the amount and the VAT button of each, in the breakdown keys' order.
    const QStringList &keys = vatBreakdownKeys();
    // Box b sits in row b + 1 because row 0 has no breakdown. For b = 3 that is row 4, slots 8 and
    // 9, with keys 6 (amount) and 7 (VAT).
    for (int b = 0; b < VatBoxCount; ++b) {
        amountButtons_[size_t(b)] = captions_[size_t(2 * (b + 1))];
        for (int side = 0; side < 2; ++side) {
            // Copied into the lambda, since the click comes long after this loop variable is gone.
            const QString key = keys.at(2 * b + side);
            connect(captions_[size_t(2 * (b + 1) + side)], &QPushButton::clicked, this,
                    [this, key] { boxClicked(key); });
        }
    }

    // 1500 + 11 * 400 + 250 = 6150 twips, which is 150 below the bottom edge of Shape2 at 6000.
    const int buttonsTop = RowTop + 11 * RowHeight + 250;
    BtnGenerate = namedChildAt<QPushButton>(this, QStringLiteral("BtnGenerate"), 4400, buttonsTop,
                                            1600, 400, QStringLiteral("Generate"));
    BtnPrint = namedChildAt<QPushButton>(this, QStringLiteral("BtnPrint"), 6050, buttonsTop, 1600,
                                         400, QStringLiteral("Print"));
    BtnCAncel = namedChildAt<QPushButton>(this, QStringLiteral("BtnCAncel"), 7700, buttonsTop, 1600,
                                          400, QStringLiteral("Cancel"));
    // Stays off until a Generate runs to its end.
    BtnPrint->setEnabled(false);
    // Never seen by the user: it holds the key of the chosen breakdown, and changing its text is
    // what starts the build.
    txtSS = namedChild<QLineEdit>(this, QStringLiteral("txtSS"));
    txtSS->hide();

    // The breakdown panel, laid over the rows just below the top of their frame.
    frameS = namedChild<QFrame>(this, QStringLiteral("frameS"));
    frameS->setFrameShape(QFrame::Box);
    frameS->setAutoFillBackground(true);
    // Shape2 and the panel share this window as parent, so the position can be taken over as it
    // is.
    frameS->setGeometry(Shape2->x(), Shape2->y() + core::twipsToPixels(25), Shape2->width(),
                        Shape2->height() - core::twipsToPixels(25));
    lblHh = namedChild<QLabel>(frameS, QStringLiteral("lblHh"));
    lblHh->setGeometry(core::twipsToPixels(100), core::twipsToPixels(50),
                       frameS->width() - core::twipsToPixels(200), core::twipsToPixels(300));
    breakdown_ = books::forms::pagedModel(this);
    Grd = addGrid(QStringLiteral("Grd"), breakdown_);
    // Moved into the panel before it is placed, because the geometry that follows is relative to
    // frameS. As a child of the panel the grid also hides and shows with it.
    Grd->setParent(frameS);
    Grd->setGeometry(core::twipsToPixels(100), core::twipsToPixels(400),
                     frameS->width() - core::twipsToPixels(200),
                     frameS->height() - core::twipsToPixels(1000));
    LTot = namedChild<QLabel>(frameS, QStringLiteral("LTot"), QStringLiteral("0.00 "));
    LTot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LTot->setGeometry(frameS->width() - core::twipsToPixels(2600),
                      frameS->height() - core::twipsToPixels(550), core::twipsToPixels(2000),
                      core::twipsToPixels(350));
    CmdCancel =
        namedChild<QPushButton>(frameS, QStringLiteral("CmdCancel"), QStringLiteral("Cancel"));
    CmdCancel->setGeometry(core::twipsToPixels(100), frameS->height() - core::twipsToPixels(550),
                           core::twipsToPixels(1200), core::twipsToPixels(380));
    frameS->hide();
    total_ = new books::forms::LaterFigures(this, Grd);

    connect(BtnGenerate, &QPushButton::clicked, this, &FNetVat::BtnGenerate_Click);
    connect(BtnPrint, &QPushButton::clicked, this, &FNetVat::BtnPrint_Click);
    connect(BtnCAncel, &QPushButton::clicked, this, &FNetVat::BtnCAncel_Click);
    connect(BtnHDate, &QPushButton::clicked, this, &FNetVat::BtnHDate_Click);
    connect(BtnHDate1, &QPushButton::clicked, this, &FNetVat::BtnHDate1_Click);
    connect(CmdCancel, &QPushButton::clicked, frameS, &QWidget::hide);
    // An emptied key is no request for a breakdown.
    connect(txtSS, &QLineEdit::textChanged, this, [this](const QString &key) {
        if (!key.isEmpty())
            showBreakdown();
    });
    connect(Grd, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { Grd_DblClick(index.row()); });

    resize(core::twipsToPixels(9900), core::twipsToPixels(buttonsTop + 800));
    previewKeys();
}

// Reads the row source itself, not just the rows the model has fetched so far. Before the first
// breakdown there is no source and the result is an empty grid.
engine::ReportGrid FNetVat::breakdownGrid() const {
    return source_ ? engine::gridOf(breakdown_->layout(), *source_) : engine::ReportGrid();
}

// On each activation the heading is copied from the window title and the focus goes to Generate;
// the base class still gets the event.
bool FNetVat::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate) {
        lblMHead->setText(windowTitle());
        BtnGenerate->setFocus();
    }
    return engine::ReportGridWindow::event(e);
}

// Takes away the figures of the last return, together with the panel that explains them. With the
// amount captions empty, boxClicked opens nothing until new ones arrive.
void FNetVat::ClearReturn() {
    progressClear();
    // The key is emptied silently, and the next box click then counts as a change of text and
    // builds through the signal.
    txtSS->blockSignals(true);
    txtSS->clear();
    txtSS->blockSignals(false);
    frameS->hide();
    for (QPushButton *b : captions_)
        b->setText(QString());
    BtnF->setToolTip(QString());
}

// Checks the start date before the end date and stops at the first that does not parse, leaving
// the focus in that box. A caller that gets nothing back must stop without a message of its own,
// as one was already given.
std::optional<std::pair<QDate, QDate>> FNetVat::periodDates() {
    QDate dates[2];
    QLineEdit *boxes[2] = {DtpDate1, DtpDate2};
    for (int i = 0; i < 2; ++i) {
        dates[i] = core::parseDateText(boxes[i]->text());
        if (!dates[i].isValid()) {
            // The text goes nowhere: said as the calendar says it, and nothing is worked out.
            core::IsValidDate(boxes[i]->text());
            boxes[i]->setFocus();
            return std::nullopt;
        }
    }
    return std::make_pair(dates[0], dates[1]);
}

void FNetVat::BtnGenerate_Click() {
    // Blanks count as empty. The default is written into the box, so the later breakdown and print
    // read the same period.
    if (DtpDate1->text().trimmed().isEmpty())
        DtpDate1->setText(platform::dates::toDisplay(rt().vdSDATE));
    if (DtpDate2->text().trimmed().isEmpty())
        DtpDate2->setText(platform::dates::toDisplay(rt().vdEDATE));
    // Read before ClearReturn, so a mistyped date leaves the figures already on screen untouched.
    const auto period = periodDates();
    if (!period)
        return;
    ClearReturn();
    VatReturn r;
    try {
        r = computeVatReturn(rt().voConData, core::YearContext::fromRunTime(), period->first,
                             period->second, [] {
                                 // The panel shows progress, not a count: it stops growing at
                                 // its width instead of copying ever longer texts.
                                 if (progressText().size() < 200)
                                     progressStep();
                             });
    } catch (const platform::UserError &e) {
        // The captions were emptied before the attempt, so after a failure they stay empty and no
        // box can be opened.
        progressClear();
        say(e.message(), platform::Icon::Critical);
        return;
    }
    // Neither this message nor the opening error ends the run: the figures that could be worked
    // out are still shown.
    if (r.netVatNotSet)
        say(netVatNotSet());
    if (!r.openingError.isEmpty())
        say(r.openingError, platform::Icon::Critical);
    // An empty label leaves the box with the text it has.
    if (!r.openingLabel.isEmpty())
        LblOpp->setText(r.openingLabel);
    BtnATax->setText(r.openingCaption);
    // Same shift as in the constructor: box 0 fills slots 2 and 3, box 8 fills slots 18 and 19.
    for (int b = 0; b < VatBoxCount; ++b) {
        captions_[size_t(2 * (b + 1))]->setText(r.boxes[size_t(b)].amount);
        captions_[size_t(2 * (b + 1) + 1)]->setText(r.boxes[size_t(b)].vat);
    }
    if (!r.netLabel.isEmpty())
        LblClose->setText(r.netLabel);
    BtnFTax->setText(r.netCaption);
    BtnF->setText(r.formula);
    // The button is 1950 twips wide, so a long formula can be read in full from the tooltip.
    BtnF->setToolTip(r.formula);
    BtnPrint->setEnabled(true);
    progressClear();
}

void FNetVat::boxClicked(const QString &key) {
    // Two neighbouring keys share one amount button: index 7, the VAT side of c2), gives 7 / 2 =
    // 3, which is BtnC2. An empty amount therefore blocks the VAT button of its row too. An
    // unknown key gives -1 and is ignored before it is used as an index.
    const qsizetype index = vatBreakdownKeys().indexOf(key);
    if (index < 0 || amountButtons_[size_t(index / 2)]->text().isEmpty())
        return;
    // Every click builds afresh, also for the key already shown.
    if (txtSS->text() == key)
        showBreakdown();
    else
        txtSS->setText(key);
}

// Builds the panel for the key in txtSS. It is reached from the change signal, or directly from
// boxClicked when the key is the same and setText would emit nothing.
void FNetVat::showBreakdown() {
    const QString key = txtSS->text();
    if (key.isEmpty())
        return;
    const auto period = periodDates();
    if (!period)
        return;
    frameS->show();
    frameS->raise();
    LTot->clear();
    // A total still waiting from the previous breakdown must not land in LTot under the new rows,
    // so it is dropped before anything new is scheduled.
    total_->drop();
    try {
        PagedVatBreakdown b = pagedVatBreakdown(rt().voConData, core::YearContext::fromRunTime(),
                                                key, period->first, period->second);
        if (!b.rows)
            return;
        lblHh->setText(b.heading);
        // Kept before the next line moves b.rows away. The shared pointer lets breakdownGrid read
        // the same source as the model.
        source_ = b.rows;
        breakdown_->setSource(std::move(b.layout), std::move(b.rows));
        // A breakdown read whole already gets its total at once; a longer one once the grid
        // has painted its first rows.
        if (breakdown_->atEnd())
            LTot->setText(b.total());
        else
            total_->schedule([this, total = std::move(b.total)] { LTot->setText(total()); });
    } catch (const platform::UserError &e) {
        say(e.message(), platform::Icon::Critical);
    }
}

void FNetVat::Grd_DblClick(int row) {
    // Row 0 and negative rows open nothing, nor does a grid without a key.
    if (txtSS->text().isEmpty() || row <= 0)
        return;
    // The plan is chosen from the key and the row's texts, passed in the model's column order.
    QStringList cells;
    for (int c = 0; c < breakdown_->cols(); ++c)
        cells << breakdown_->text(row, c);
    books::DrillDownPlan plan;
    try {
        plan = vatDrillDownPlan(
            txtSS->text(), cells,
            books::databaseLookups(rt().voConData, core::YearContext::fromRunTime()));
    } catch (const platform::UserError &e) {
        say(e.message(), platform::Icon::Critical);
        return;
    }
    if (!plan.isEmpty())
        books::forms::performDrillDown(plan);
}

// Prints from the date boxes and the database, not from the captions. The account is checked
// first, then the dates, so nothing is computed for a request that would be refused.
void FNetVat::BtnPrint_Click() {
    try {
        const NetVatAccount account = readNetVatAccount(rt().voConData);
        // A row that was not found passes here; vatStatementPrint can still refuse for the same
        // reason below.
        if (account.rowFound && !account.set) {
            say(netVatNotSet());
            return;
        }
        // Unlike Generate, this does not fill empty boxes with the year's dates but asks for them.
        if (DtpDate1->text().trimmed().isEmpty() || DtpDate2->text().trimmed().isEmpty()) {
            say(QStringLiteral("Please Enter Criteria....."), platform::Icon::Information,
                QStringLiteral("Travel Report"));
            return;
        }
        const auto period = periodDates();
        if (!period)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const VatStatementPrint p = vatStatementPrint(
            rt().voConData, core::YearContext::fromRunTime(), period->first, period->second);
        // Restored before any message, so the user does not answer a box under the wait cursor.
        QApplication::restoreOverrideCursor();
        if (p.refusal == VatStatementPrint::Refusal::NetVatNotSet) {
            say(netVatNotSet());
            return;
        }
        engine::printTemplate(p.request);
    } catch (const platform::UserError &e) {
        // The error may come from the account check, before the wait cursor was set, or from the
        // printing, after it was restored.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        say(e.message(), platform::Icon::Critical);
    }
}

// Works in two steps: with the breakdown open it closes just the panel, and the next call closes
// the window. BtnCAncel takes the same path.
void FNetVat::escape() {
    if (frameS->isVisible())
        frameS->hide();
    else
        close();
}

void FNetVat::BtnCAncel_Click() {
    escape();
}

void FNetVat::calendar(QPushButton *button, const QString &target) {
    // Pixels become twips at 15 each, then shift 500 left: a window at x = 100 with its button at
    // 240 gives 340 * 15 - 500 = 4600. SetMonthView takes the top before the left.
    const qint64 left = qint64(x() + button->x()) * 15 - 500;
    const qint64 top = qint64(y() + button->y()) * 15 + 3000;
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, target);
}

void FNetVat::BtnHDate_Click() {
    calendar(BtnHDate, QStringLiteral("DtpDate1"));
}

void FNetVat::BtnHDate1_Click() {
    calendar(BtnHDate1, QStringLiteral("DtpDate2"));
}

} // namespace tarvik::reports::final::forms
