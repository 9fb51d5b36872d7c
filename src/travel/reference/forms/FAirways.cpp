/*
 * Lets the user load, edit and save one airline row through three text boxes. Enter on a code
 * leads to SelectDetails, which fills the boxes and sets shown_, loaded_ and copy_ together, while
 * ClearText resets the same three, so they describe one row or none. A save passes loaded_ to
 * saveAirline inside saveUnchanged, which is given copy_, and a successful one goes on to
 * startOver and an explorer refresh.
 */
#include "travel/reference/forms/FAirways.h"
#include "travel/reference/forms/ExplorerForms.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/UserRights.h"
#include "travel/reference/Airlines.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;

FAirways::FAirways(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FAirways"), QStringLiteral("Airways"), parent) {
    txtID = textBox("txtID", 5);
    txtName = textBox("txtName", 15);
    txtCountry = textBox("txtCountry", 15);
    BtnSave = button("BtnSave", QStringLiteral("&Save"));
    BtnCancel = button("BtnCancel", QStringLiteral("&Cancel"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral(" Id"), txtID);
    fields->addRow(QStringLiteral(" Name"), txtName);
    fields->addRow(QStringLiteral(" Country"), txtCountry);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonRow({BtnSave, BtnCancel}));

    connect(BtnSave, &QPushButton::clicked, this, &FAirways::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FAirways::BtnCancel_Click);
    ClearText();
}

void FAirways::ClearText() {
    core::ClearAllTextBoxes(this);
    shown_ = false;
    loaded_.reset();
    copy_ = {};
}

void FAirways::SelectDetails(const QString &code) {
    std::optional<StoredAirline> found;
    platform::StoredCopy copy;
    if (!core::runGuarded(this,
                          [&] {
                              // The copy is read before the row. If the row changes between the
                              // two reads, the copy is the older one, so a later save meets a
                              // difference instead of overwriting the change.
                              copy = airlineCopy(rt().voConData, code);
                              found = loadAirline(rt().voConData, code);
                          }) ||
        !found)
        return;
    // Must come before the three assignments below, because it resets shown_, loaded_ and copy_ as
    // well as the boxes.
    ClearText();
    copy_ = std::move(copy);
    shown_ = true;
    loaded_ = found->number;
    txtID->setText(found->airline.airId);
    txtName->setText(found->airline.name);
    txtCountry->setText(found->airline.country);
}

bool FAirways::enterPressed(QWidget *focused) {
    if (focused == txtID && !txtID->text().trimmed().isEmpty())
        SelectDetails(txtID->text());
    return false;
}

void FAirways::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.08.01.01")))
        return;
    const Airline airline{txtID->text(), txtName->text(), txtCountry->text()};
    if (const auto refusal = checkAirline(airline)) {
        core::showRefusal(this, *refusal);
        return;
    }
    // When the save fails, runGuarded returns false and the block is skipped: the boxes, loaded_
    // and copy_ stay, so the user can correct the entry and save again.
    if (core::runGuarded(this, [&] {
            platform::saveUnchanged(rt().voConData, copy_,
                                    [&] { saveAirline(rt().voConData, airline, loaded_); });
        })) {
        startOver();
        refreshTravelExplorer();
    }
}

void FAirways::BtnCancel_Click() {
    cancelRecord(shown_);
}

void FAirways::startOver() {
    ClearText();
    txtID->setFocus();
}

void registerAirwaysForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FAirways"),
                                                [] { return new FAirways(); });
}

} // namespace tarvik::travel::reference::forms
