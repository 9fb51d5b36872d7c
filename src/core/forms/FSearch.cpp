/*
 * A one-row search dialog that edits the stored criteria of the list named by rt().vsSearchKind.
 * Each show runs activated(), which rebuilds the choices and loads the saved row through
 * SearchCriteria. Apply turns the controls back into a row, writes it to voConData, closes the
 * dialog and makes the matching explorer form list again. No criteria are handed to that form
 * directly: the dialog only clears its flag and clicks its button. The grid's items mirror the
 * text of the controls laid over them.
 */
#include "core/forms/FSearch.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/grid/KeyFilters.h"
#include "core/ui/SearchCriteria.h"
#include "platform/Messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::core::forms {

FSearch::FSearch(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSearch"));
    setWindowTitle(QStringLiteral(" "));
    // The main window is optional here: without one the dialog keeps its default icon.
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Only Select Records From"), this));

    grdSearch = new QTableWidget(1, 5, this);
    grdSearch->setObjectName(QStringLiteral("grdSearch"));
    grdSearch->setHorizontalHeaderLabels(
        {QStringLiteral("     "), QStringLiteral("Join                          "),
         QStringLiteral("Field                                                       "),
         QStringLiteral("Condition                                                  "),
         QStringLiteral("Value")});
    grdSearch->verticalHeader()->hide();
    grdSearch->horizontalHeader()->setStretchLastSection(true);
    // QTableWidget::item() gives null for a cell never filled, so these items must exist before
    // the first writeCell().
    for (int c = 0; c < 5; ++c)
        grdSearch->setItem(0, c, new QTableWidgetItem);
    layout->addWidget(grdSearch);

    cmbItem = new QComboBox(this);
    cmbItem->setObjectName(QStringLiteral("cmbItem"));
    cmbItem->addItem(QStringLiteral("Where"));
    cmbField = new QComboBox(this);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    cmbCondition = new QComboBox(this);
    cmbCondition->setObjectName(QStringLiteral("cmbCondition"));
    // The position is what counts: activated() and cmdApply_Click() exchange the condition with
    // SearchCriteria as an index, 0 for "Like" and 1 for "Is Equal To". Reordering these entries
    // would change what a stored row means.
    cmbCondition->addItems({QStringLiteral("Like"), QStringLiteral("Is Equal To")});
    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    // The table takes ownership of the widgets set into its cells. They cover the items beneath,
    // which is why changes are copied into those items by the connections below.
    grdSearch->setCellWidget(0, 1, cmbItem);
    grdSearch->setCellWidget(0, 2, cmbField);
    grdSearch->setCellWidget(0, 3, cmbCondition);
    grdSearch->setCellWidget(0, 4, txtValue);
    writeCell(1, QStringLiteral("Where"));
    connect(cmbField, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { writeCell(2, t); });
    connect(cmbCondition, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { writeCell(3, t); });
    connect(txtValue, &QLineEdit::textChanged, this, [this](const QString &t) { writeCell(4, t); });
    // The filter sees a key before the line edit does, so a rejected character never reaches the
    // text.
    txtValue->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    cmdApply = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                               QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                               QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // In a QDialog an auto-default button is pressed by Enter; with both turned off, Enter in the
    // value field neither applies nor closes.
    cmdApply->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdApply, &QPushButton::clicked, this, &FSearch::cmdApply_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 130);
}

// Maps a list name to the registry name of the form showing it, by exact, case-sensitive match:
// "Bank" gives FList, "CityCodes" gives FInvTravel, and any name not listed falls through to
// FInvList.
QString FSearch::explorerOf(const QString &list) {
    static const QStringList accounts{QStringLiteral("Customer"), QStringLiteral("Supplier"),
                                      QStringLiteral("Nominal"), QStringLiteral("Bank")};
    if (accounts.contains(list))
        return QStringLiteral("FList");
    if (list == QLatin1String("CityCodes"))
        return QStringLiteral("FInvTravel");
    return QStringLiteral("FInvList");
}

void FSearch::writeCell(int column, const QString &text) {
    grdSearch->item(0, column)->setText(text);
}

void FSearch::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    activated();
}

// Blanks the row first and only then tries to load, so an unknown list, a closed connection, a
// failed read or no stored row all leave the controls empty instead of showing the previous
// search.
void FSearch::activated() {
    const RunTimeState &s = rt();
    const SearchCriteria criteria(s.vsSearchKind, s.vbExtCustomer);
    // The list is filled afresh at each activation, so it holds the two fields once.
    cmbField->clear();
    for (const SearchField &f : criteria.fields())
        cmbField->addItem(f.caption);
    // Adding the first item to an empty combo box selects it, so the selection is removed
    // explicitly; index -1 means nothing chosen.
    cmbField->setCurrentIndex(-1);
    cmbCondition->setCurrentIndex(-1);
    txtValue->clear();
    if (!criteria.isKnown() || !s.voConData.isOpen())
        return;
    std::optional<StoredCriteria> stored;
    try {
        stored = criteria.read(s.voConData);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
        return;
    }
    if (!stored)
        return;
    const CriteriaChoice shown = SearchCriteria::choiceOf(*stored);
    cmbField->setCurrentIndex(shown.field);
    cmbCondition->setCurrentIndex(shown.condition);
    txtValue->setText(shown.value);
}

// For an unknown list this returns before accept(), so the dialog stays open and nothing is
// written.
void FSearch::cmdApply_Click() {
    RunTimeState &s = rt();
    const SearchCriteria criteria(s.vsSearchKind, s.vbExtCustomer);
    if (!criteria.isKnown())
        return;
    // Either index is -1 when nothing was chosen in that box.
    const StoredCriteria row =
        criteria.toStore(cmbField->currentIndex(), cmbCondition->currentIndex(), txtValue->text());
    try {
        criteria.write(s.voConData, row);
    } catch (const platform::UserError &e) {
        // The old row stays; the explorer still lists again.
        platform::Messages::show(e.message(), programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
    accept();
    // Only a form already loaded is refreshed; none is created for it.
    QWidget *explorer = FormRegistry::instance().loadedForm(explorerOf(s.vsSearchKind));
    if (!explorer)
        return;
    // Cleared before the click, so the form's click handling already finds mFlag false.
    explorer->setProperty("mFlag", false);
    if (auto *refresh = explorer->findChild<QAbstractButton *>(QStringLiteral("pct2"))) {
        refresh->setFocus();
        refresh->click();
    }
}

// Restricts typing in the value only when panel 4 reads "Nominal" or "Bank" and the second field
// (index 1) is chosen. A character for which NumericKeyFilter gives 0 is swallowed by returning
// true; everything else goes on to the line edit.
bool FSearch::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtValue && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString panel = rt().mainWindow ? rt().mainWindow->panelText(4) : QString();
        const bool numericCode =
            (panel == QLatin1String("Nominal") || panel == QLatin1String("Bank")) &&
            cmbField->currentIndex() == 1;
        const QString typed = key->text();
        // Keys without text, such as the arrows, must pass or the cursor could not be moved.
        // Backspace does carry a character, so it is exempted by key code.
        if (numericCode && !typed.isEmpty() && key->key() != Qt::Key_Backspace &&
            NumericKeyFilter(typed.at(0).unicode(), txtValue->text()) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Alt+A applies and Alt+C closes, for key presses the focused child leaves to the dialog. Other
// keys go to QDialog, which keeps Escape closing the window.
void FSearch::keyPressEvent(QKeyEvent *event) {
    if (event->modifiers() & Qt::AltModifier) {
        if (event->key() == Qt::Key_A) {
            cmdApply_Click();
            return;
        }
        if (event->key() == Qt::Key_C) {
            reject();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik::core::forms
