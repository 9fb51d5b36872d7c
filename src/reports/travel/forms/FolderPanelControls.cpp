/*
 * Copies the folder panel's state into one plain FolderChoice, so the report code needs no
 * widgets.
 */
#include "reports/travel/forms/FolderPanelControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace tarvik::reports::travel::forms {

FolderChoice FolderPanelControls::folderChoice() const {
    using common::forms::codeOf;
    FolderChoice c;
    // Both the typed texts and the parsed ends go into the choice.
    const auto [from, to] = common::dateRange(txtDateFrom->text(), txtdateto->text());
    c.dates = {txtDateFrom->text(), txtdateto->text(), from, to};
    c.folderFrom = TXTFOLDERNOFROM->text();
    c.folderTo = TXTFOLDERNOTO->text();
    // Each range end pairs the visible name with the numeric code from its companion box.
    c.productFrom = {txtFProFrom->text(), codeOf(txtFProCodeFrom)};
    c.productTo = {txtFproTo->text(), codeOf(txtFproCodeTo)};
    c.customerFrom = {txtFcustFrom->text(), codeOf(txtFcustCodeFrom)};
    c.customerTo = {txtFCustTo->text(), codeOf(txtFCustCodeTo)};
    c.userFrom = txtFilter[0]->text();
    c.userTo = txtFilter[1]->text();
    c.branch = txtFBRIDFrom->text();
    // currentIndex is -1 when no status is selected.
    c.status = cmbStatus->currentIndex();
    c.statusText = cmbStatus->currentText();
    c.includeCancelled = chkFCanclled->isChecked();
    return c;
}

} // namespace tarvik::reports::travel::forms
