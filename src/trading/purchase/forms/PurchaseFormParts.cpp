/*
 * Sets length limits on boxes a purchase form has already made and lays out its footer rows,
 * finding each box by object name.
 */
#include "trading/purchase/forms/PurchaseFormParts.h"

#include "trading/common/forms/DocumentForm.h"

#include <QLineEdit>

namespace tarvik::trading::purchase::forms {

namespace {

// Gives null when the form has no such box, and limitHeaderBoxes uses the result unchecked, so the
// boxes must be made first.
QLineEdit *box(const QWidget *form, const char *name) {
    return form->findChild<QLineEdit *>(QString::fromLatin1(name));
}

} // namespace

// The limits also cut text set by code, not just typing: a ten-character number keeps its first
// nine.
void limitHeaderBoxes(const QWidget *form) {
    box(form, "TxtINVNO")->setMaxLength(9);
    for (const char *name : {"txtRef", "txtSuppUCode", "txtSlNo"})
        box(form, name)->setMaxLength(6);
    for (const char *name : {"txtDesc1", "txtDesc2", "txtDesc3"})
        box(form, name)->setMaxLength(30);
}

void putSupplierDetails(common::forms::CaptionRows &rows, const QWidget *form) {
    rows.put(QStringLiteral("  Supp  Name"), box(form, "Text1"));
    for (const char *name : {"txtSuppAd1", "txtSuppAd2", "txtSuppAd3"})
        rows.put(QString(), box(form, name));
    rows.put(QStringLiteral("Description"), box(form, "txtDesc1"));
    for (const char *name : {"txtDesc2", "txtDesc3"})
        rows.put(QString(), box(form, name));
}

} // namespace tarvik::trading::purchase::forms
