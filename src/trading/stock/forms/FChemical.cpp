/*
 * Edits one chemical ingredient at a time: a code arriving in the hidden txtCheCode loads its name
 * and description, and Finish writes the boxes back. The copy of the stored rows taken at load is
 * kept until the save, which passes it to saveUnchanged. mChecialFind tells the save whether a
 * stored ingredient is shown, and mBlank_ tells Cancel whether to clear the window or close it.
 * clearWindow resets all three together, so they describe the same ingredient.
 */
#include "trading/stock/forms/FChemical.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FInvSubList.h"
#include "trading/stock/CodeTables.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace tarvik::trading::stock::forms {

FChemical::FChemical(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FChemical"));
    setWindowTitle(QStringLiteral("Chemical  Detail"));
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
    core::namedChildAt<QLabel>(this, QStringLiteral("lblName"), 120, 240, 1600, 285,
                               QStringLiteral("Chemical  Name"));
    txtChemical =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtChemical"), 1800, 240, 3000, 285);
    Command1 =
        core::namedChildAt<QPushButton>(this, QStringLiteral("Command1"), 4850, 240, 330, 285);
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    core::namedChildAt<QLabel>(this, QStringLiteral("lblDesc"), 120, 600, 1600, 285,
                               QStringLiteral("Desc................."));
    txtdesc = core::namedChildAt<QLineEdit>(this, QStringLiteral("txtdesc"), 1800, 600, 3400, 285);
    txtCheCode = core::namedChild<QLineEdit>(this, QStringLiteral("txtCheCode"));
    txtCheCode->hide();
    BtnFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 2800, 1080, 1100,
                                                400, QStringLiteral("&Finish"));
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 4050, 1080, 1100,
                                                400, QStringLiteral("&Cancel"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(txtCheCode, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    setFixedSize(core::twipsToPixels(5400), core::twipsToPixels(1700));
}

// Runs on each text change of the code box. Empty or non-numeric text converts to 0 and is
// ignored, as is a negative code.
void FChemical::codeChanged() {
    const qint64 code = txtCheCode->text().trimmed().toLongLong();
    if (code <= 0)
        return;
    // Set before the load, so after a code that is not found or a read that fails, Cancel clears
    // the window first instead of closing it.
    mBlank_ = false;
    mChecialFind = false;
    core::runGuarded(this, [&] {
        // The copy is taken before the values: a change landing between the two reads leaves the
        // copy older than the boxes, so the save can notice it.
        platform::StoredCopy copy = ingredientCopy(core::rt().voConData, code);
        const auto i = loadIngredient(core::rt().voConData, code);
        copy_ = i ? std::move(copy) : platform::StoredCopy();
        if (i) {
            mChecialFind = true;
            txtChemical->setText(i->name);
            txtdesc->setText(i->description);
        }
    });
}

void FChemical::Command1_Click() {
    // Pixels times 15 give twips at 96 dpi: a button ending at pixel 35 yields 35 * 15 + 2650 =
    // 3175.
    lookup::showInvList(
        this,
        lookup::LookupQuery("SELECT CHEMICALNAME,CHEMCODE,CHEMDESC,CHEMCODE FROM QEL0004CHEMICAL"),
        QStringLiteral("<Chemical Name                                                       "
                       "|<Code                                    |"),
        QStringLiteral("CHEMICAL"), qint64(Command1->y() + Command1->height()) * 15 + 2650,
        qint64(x() + txtChemical->x()) * 15 - 1100);
}

void FChemical::BtnFinish_Click() {
    // Refused: the typed boxes stay for the clerk to look at again.
    const bool saved = core::runGuarded(this, [this] {
        platform::saveUnchanged(core::rt().voConData, copy_, [this] {
            saveIngredient(
                core::rt().voConData, mChecialFind,
                {txtCheCode->text().trimmed().toLongLong(), txtChemical->text(), txtdesc->text()});
        });
    });
    if (!saved)
        return;
    // A newly typed ingredient leaves mBlank_ true, and Cancel would then close the window.
    // Turning it off makes the call below clear the boxes for the next entry.
    mBlank_ = false;
    BtnCancel_Click();
}

void FChemical::clearWindow() {
    // Keeps codeChanged from being entered while the fields are half cleared.
    const QSignalBlocker block(txtCheCode);
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    mChecialFind = false;
    copy_ = {};
    mBlank_ = true;
    txtChemical->setFocus();
}

void FChemical::BtnCancel_Click() {
    if (mBlank_) {
        close();
        return;
    }
    clearWindow();
}

void FChemical::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::trading::stock::forms
