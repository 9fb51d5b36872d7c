/*
 * Shows the batches of one product in an editable grid and writes the grid back on Finish. The
 * hidden txtPMCODE drives loading: a change of its text reads the product's batches together with
 * a StoredCopy, and the save goes through saveUnchanged with that copy. Loading and saving both
 * need rt().vsBatchMode to be "M", so it has to be set before the product code. The hidden txtFind
 * reads "T" once stored batches fill the grid and "F" after a reset, and the save is told which.
 */
#include "trading/stock/forms/FBatchMaster.h"

#include "core/forms/GridBinding.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/stock/BatchStore.h"
#include "trading/stock/ProductUnits.h"
#include "trading/stock/forms/FormSteps.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace tarvik::trading::stock::forms {

using core::rt;
using platform::Messages;

namespace {

// The texts array in loadBatches follows this order, so a new column must be added in both. Key
// has to stay last, because the grid is given Key + 1 columns; it keeps the batch number as
// loaded, so an edited number in Batch can still be matched to its stored row.
enum Column { SlNo, Batch, Unit, Made, Expires, Qty, UnitValue, SRate, SSRate, PRate, Key };

// Used both when loading and when leaving a Qty cell, so an edited quantity looks like a loaded
// one, trailing blank included.
QString quantityText(const platform::Quantity &q) {
    return q.toString(2) + QLatin1Char(' ');
}

} // namespace

FBatchMaster::FBatchMaster(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FBatchMaster"));
    setWindowTitle(QStringLiteral("Batch Detail"));
    SSTab1 = core::namedChildAt<QTabWidget>(this, QStringLiteral("SSTab1"), 120, 120, 9000, 5200);
    auto *general = new QWidget;
    SSTab1->addTab(general, QStringLiteral("General Detail"));
    // Both pages get boxes named txtLine0 to txtLine3, so a search by name has to start from the
    // page. The tab caption is the name without its first three letters: "FmeComments" gives
    // "Comments".
    for (const char *name : {"FmeDescription", "FmeComments"}) {
        auto *page = core::namedChild<QWidget>(SSTab1, QString::fromLatin1(name));
        for (int i = 0; i < 4; ++i)
            core::namedChildAt<QLineEdit>(page, QStringLiteral("txtLine%1").arg(i), 360,
                                          600 + i * 400, 7000, 285);
        SSTab1->addTab(page, QString::fromLatin1(name).mid(3));
    }
    core::namedChildAt<QLabel>(general, QStringLiteral("lblCode"), 120, 120, 1500, 285,
                               QStringLiteral("  Code && Name"));
    TxtCode =
        core::namedChildAt<QLineEdit>(general, QStringLiteral("TxtCode"), 1700, 120, 1800, 285);
    txtName =
        core::namedChildAt<QLineEdit>(general, QStringLiteral("txtName"), 3550, 120, 4000, 285);
    core::namedChildAt<QLabel>(general, QStringLiteral("lblChemical"), 120, 480, 1500, 285,
                               QStringLiteral("  Chemical  Name"));
    txtChemical =
        core::namedChildAt<QLineEdit>(general, QStringLiteral("txtChemical"), 1700, 480, 5850, 285);
    Grd = core::namedChildAt<QTableView>(general, QStringLiteral("Grd"), 120, 900, 8600, 3800);
    txtGrid = core::namedChild<QLineEdit>(general, QStringLiteral("txtGrid"));
    txtGrid->hide();
    txtPMCODE = hiddenBox(this, "txtPMCODE");
    txtFind = hiddenBox(this, "txtFind");
    BtnFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 6300, 5450, 1300,
                                                400, QStringLiteral("&Finish"));
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 7700, 5450, 1300,
                                                400, QStringLiteral("&Cancel"));
    // Buttons in a QDialog are auto-default, and Enter typed in the grid would otherwise press one
    // of them.
    for (QPushButton *b : {BtnFinish, BtnCancel})
        b->setAutoDefault(false);

    Gx.SetObjToArray({QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("N"),
                      QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")});
    Gx.SetMoveCols({Batch, Made, Expires, Qty, -1});
    Gx.TheFormatString = QStringLiteral("^Sl.No|<Batch No       ||<Manu.Date   |<Exp.Date    "
                                        "|>Qty         |||||");
    Gx.InitialRows = InitialRows;
    Gx.AllowDeleteRow = false;
    // A cell that holds no number keeps its text, so the save names it.
    Gx.column(Qty).formatOnLeave = [](const QString &text) {
        const auto qty = core::readLeadingQuantity(text);
        return qty ? quantityText(*qty) : text;
    };
    Gx.column(Qty).keyFilter = core::GridKeyFilter::Numeric;
    // Checks the two date columns. An empty cell passes as no date, a readable date is rewritten
    // in display form, and an unreadable one sets freeze and leaves the value as typed.
    Gx.BeforeFinish = [this](core::GridEditor, int, int col, QVariant &value, bool &freeze) {
        if (col != Made && col != Expires)
            return;
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return;
        const QDate date = platform::dates::parseDisplay(text);
        if (!date.isValid()) {
            Messages::show(QStringLiteral("Invalid Date.           "), core::programTitle(),
                           platform::Buttons::Ok, platform::Icon::None, this);
            freeze = true;
            return;
        }
        value = platform::dates::toDisplay(date);
    };
    // Numbers the row from its own position, so rows appended later get their number too.
    Gx.WhenStart = [this](core::GridEditor, int row, int) {
        Gx.setGrd(row, SlNo, QString::number(row));
    };
    binding_ = new core::forms::GridBinding(Gx, this);
    binding_->SetAllObjects(Grd, txtGrid, nullptr, nullptr, nullptr);
    // Qt runs the filter installed last first, so eventFilter sees the keys of txtGrid ahead of
    // any filter put on it earlier.
    txtGrid->installEventFilter(this);

    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    // textChanged also fires for setText from code, which is how openBatchMaster starts the load.
    // Emptying the box fires it as well, but the code then reads as 0 and loadBatches returns at
    // once.
    connect(txtPMCODE, &QLineEdit::textChanged, this, [this] { loadBatches(); });
    setFixedSize(core::twipsToPixels(9300), core::twipsToPixels(6000));
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    reset();
}

// Empties the grid and puts the flags back, but leaves the product boxes and copy_ alone; callers
// clear the boxes themselves, and before this call, since clearing them would also wipe the "F" in
// txtFind.
void FBatchMaster::reset() {
    txtFind->setText(QStringLiteral("F"));
    txtGrid->clear();
    Gx.Clear();
    Gx.cells().setCols(Key + 1);
    Gx.cells().setRows(InitialRows);
    Gx.DoFString();
    cleared_ = false;
    SSTab1->setCurrentIndex(0);
}

void FBatchMaster::loadBatches() {
    const qint64 product = txtPMCODE->text().trimmed().toLongLong();
    if (product <= 0 || rt().vsBatchMode != QLatin1String("M"))
        return;
    core::runGuarded(this, [&] {
        // The copy is taken before the rows are read: a change made by someone else between the
        // two reads then shows up as a difference at save time. copy_ is replaced after both reads
        // have succeeded.
        platform::StoredCopy copy = batchCopy(rt().voConData, product);
        const ProductBatches b = stock::loadBatches(rt().voConData, product);
        copy_ = std::move(copy);
        if (!b.rows.empty()) {
            // The reset must come before "T" is written, because it sets txtFind to "F". A product
            // without stored batches skips this block and still gets its chemical name below.
            reset();
            txtFind->setText(QStringLiteral("T"));
            txtName->setText(b.name);
            TxtCode->setText(b.userCode);
            int row = 1;
            for (const BatchRow &r : b.rows) {
                // Keeps an empty row below the last batch. The grid starts with 100 rows, heading
                // included, so batches 1 to 98 fit; the 99th finds row 99 to be the last and
                // appends one first.
                if (row >= Gx.cells().Rows() - 1)
                    Gx.cells().appendRow();
                // One text per Column entry, in that order; the batch number appears twice, once
                // for editing and once for Key.
                const QString texts[] = {QString::number(row),
                                         r.batch,
                                         r.unit,
                                         platform::dates::toDisplay(r.made),
                                         platform::dates::toDisplay(r.expires),
                                         quantityText(r.quantity),
                                         r.unitValue.toString(6),
                                         r.salesRate.toString(4),
                                         r.specialRate.toString(4),
                                         r.purchaseRate.toString(4),
                                         r.batch};
                for (int c = 0; c <= Key; ++c)
                    Gx.setGrd(row, c, texts[c]);
                ++row;
            }
        }
        txtChemical->setText(b.ingredient);
    });
}

void FBatchMaster::BtnFinish_Click() {
    const qint64 product = txtPMCODE->text().trimmed().toLongLong();
    if (rt().vsBatchMode != QLatin1String("M") || product <= 0)
        return;
    // Leaves the cell being edited before the grid is read, so its formatting on leaving has been
    // applied.
    Gx.leaveCell();
    std::vector<BatchRow> rows;
    core::GatheredCells cells;
    // Starts below the heading row. Blank rows are gathered too, so grid row r ends up at rows[r -
    // 1].
    for (int r = 1; r < Gx.cells().Rows(); ++r) {
        BatchRow b;
        b.batch = Gx.Grd(r, Batch);
        b.unit = Gx.Grd(r, Unit);
        b.made = platform::dates::parseDisplay(Gx.Grd(r, Made));
        b.expires = platform::dates::parseDisplay(Gx.Grd(r, Expires));
        // A cell that holds no number does not stop the loop; cells notes it under its row and
        // field name, and refuseUnread reports it afterwards.
        b.quantity = cells.quantity(r, "Qty", Gx.Grd(r, Qty));
        b.unitValue = cells.quantity(r, "Unit value", Gx.Grd(r, UnitValue));
        const auto rate = [&](const char *name, int column) {
            return cells.typed(core::rowField(r, name), Gx.Grd(r, column), core::anyColumnAmount);
        };
        b.salesRate = rate("Sales rate", SRate);
        b.specialRate = rate("Special rate", SSRate);
        b.purchaseRate = rate("Purchase rate", PRate);
        b.loadedBatch = Gx.Grd(r, Key);
        rows.push_back(b);
    }
    // Unread cells are refused before anything is written. On any failure the dialog stays open
    // with the grid as typed.
    if (!core::runGuarded(this, [&] {
            cells.refuseUnread();
            platform::saveUnchanged(rt().voConData, copy_, [&] {
                saveBatches(rt().voConData, product, rows, txtFind->text() == QLatin1String("T"));
            });
        }))
        return;
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    reset();
    accept();
}

// Cancel works in two stages: the first press empties the form, the next one closes it. After the
// first, txtPMCODE is empty, so Finish returns without saving until a product code is written
// again.
void FBatchMaster::BtnCancel_Click() {
    if (!cleared_) {
        {
            const QSignalBlocker block(txtPMCODE);
            for (QLineEdit *box : findChildren<QLineEdit *>())
                box->clear();
        }
        reset();
        // Set after reset, which puts the flag back to false.
        cleared_ = true;
        return;
    }
    // In mode "M" the dialog closes without asking, as the question is evaluated in other modes
    // alone.
    if (rt().vsBatchMode != QLatin1String("M") ||
        Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      QStringLiteral("Morvane"), this))
        reject();
}

bool FBatchMaster::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtGrid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+D takes the row off the grid; the table keeps its batch.
        if (key->key() == Qt::Key_D && key->modifiers() & Qt::ControlModifier) {
            const int row = Gx.Row();
            // The heading and rows without a batch number are left alone. An appended row makes up
            // for the removed one, and the key is consumed even when nothing was removed.
            if (row >= 1 && !Gx.Grd(row, Batch).isEmpty()) {
                Gx.DoRemoveRow(row);
                Gx.cells().appendRow();
            }
            return true;
        }
        // Enter in Qty adds a row and then passes on, so the grid's own handling of the key still
        // takes place.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Gx.Col() == Qty)
            Gx.cells().appendRow();
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog would reject on Escape at once; this sends it through the two stages of Cancel.
void FBatchMaster::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void openBatchMaster(qint64 product, const QString &name, const QString &userCode,
                     const QString &ingredient) {
    // The mode comes before the product code, since writing the code triggers the load and that
    // returns unless the mode is "M". The name, user code and ingredient are written after it and
    // so replace what the load put in those boxes.
    rt().vsBatchMode = QStringLiteral("M");
    auto *batches =
        qobject_cast<FBatchMaster *>(core::GetFormByName(QStringLiteral("FBatchMaster")));
    if (!batches)
        return;
    batches->txtPMCODE->setText(QString::number(product));
    batches->txtName->setText(name);
    batches->TxtCode->setText(userCode);
    batches->txtChemical->setText(ingredient);
    batches->exec();
}

} // namespace tarvik::trading::stock::forms
