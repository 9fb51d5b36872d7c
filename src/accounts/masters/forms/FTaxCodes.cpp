/*
 * Lists the tax codes in a read-only grid and hands the chosen one to the FVat form. The
 * constructor builds the grid and fills it once through SelectTaxDetails. A double-click reads the
 * number back from the first column of the row, loads that code into FVat and then shows the form.
 * The first column must therefore keep the plain tax number.
 */
#include "accounts/masters/forms/FTaxCodes.h"

#include "accounts/masters/TaxCodes.h"
#include "accounts/masters/forms/FVat.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;

FTaxCodes::FTaxCodes(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FTaxCodes"));
    setWindowTitle(QStringLiteral("Tax Codes"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    GrdTax = core::namedChild<QTableWidget>(this, QStringLiteral("GrdTax"), 0, 3);
    GrdTax->setHorizontalHeaderLabels(
        {QStringLiteral("Tax Code"), QStringLiteral("Tax Name"), QStringLiteral("Rate")});
    // The header items exist only once the labels above have been set, so the alignment has to
    // follow them.
    for (int c = 0; c < 3; ++c)
        GrdTax->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths as the heading's padded captions give them.
    const QFontMetrics fm = GrdTax->fontMetrics();
    // Widths are in average characters: at 7 pixels a character the columns become 133, 266 and
    // 112 pixels wide.
    const int widths[] = {19, 38, 16};
    for (int c = 0; c < 3; ++c)
        GrdTax->setColumnWidth(c, fm.averageCharWidth() * widths[c]);
    // Without this a double-click would also start editing the cell.
    GrdTax->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdTax->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdTax->verticalHeader()->hide();
    layout->addWidget(GrdTax);
    cmdCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(GrdTax, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { GrdTax_DblClick(row); });
    resize(core::twipsToPixels(8000), core::twipsToPixels(4500));
    SelectTaxDetails();
}

void FTaxCodes::SelectTaxDetails() {
    std::vector<TaxCode> codes;
    // The codes are read into a local, so a failed read leaves the grid as it was.
    if (!core::runGuarded(
            this, [&] { codes = readTaxCodes(rt().voConData); }, {}, platform::Icon::Critical))
        return;
    // Setting the row count drops surplus rows on a repeated call; setItem deletes the item it
    // replaces, so the grid owns every cell.
    GrdTax->setRowCount(int(codes.size()));
    for (int r = 0; r < int(codes.size()); ++r) {
        const TaxCode &t = codes[size_t(r)];
        GrdTax->setItem(r, 0, new QTableWidgetItem(QString::number(t.number)));
        GrdTax->setItem(r, 1, new QTableWidgetItem(t.name));
        GrdTax->setItem(r, 2, new QTableWidgetItem(t.rate.toPlainText()));
    }
}

void FTaxCodes::GrdTax_DblClick(int row) {
    const QTableWidgetItem *cell = GrdTax->item(row, 0);
    // A missing cell or text that is not a number gives 0, which is taken as no code.
    const qint64 number = cell ? cell->text().trimmed().toLongLong() : 0;
    if (number == 0)
        return;
    auto *vat = qobject_cast<FVat *>(core::FormRegistry::instance().form(QStringLiteral("FVat")));
    if (!vat)
        return;
    // The code is loaded before the form is shown. Loading clears FVat first, so an unfinished
    // entry there is dropped.
    vat->SelectTaxDetails(number);
    core::showRegisteredForm(QStringLiteral("FVat"), true);
}

} // namespace tarvik::accounts::masters::forms
