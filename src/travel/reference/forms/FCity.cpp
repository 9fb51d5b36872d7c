/*
 * Edits one city row spread over two tabs. SelectDetails reads a StoredCity and a copy of its
 * stored rows, then fills the boxes; BtnSave_Click gathers the boxes back into a City, has
 * checkCity judge it and writes it through saveUnchanged. The members shown_, loaded_ and copy_
 * are set together on a load and reset together by ClearText, so a save after clearing has no row
 * number and an empty copy. A box added to the form has to be handled both in SelectDetails and in
 * BtnSave_Click, or its column is lost on the next save.
 */
#include "travel/reference/forms/FCity.h"
#include "travel/reference/forms/ExplorerForms.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/UserRights.h"
#include "travel/reference/CityCodes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;

FCity::FCity(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FCity"), QStringLiteral("City Codes"), parent) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *cityPage = new QWidget;
    auto *otherPage = new QWidget;
    SSTab1->addTab(cityPage, QStringLiteral("City Codes"));
    SSTab1->addTab(otherPage, QStringLiteral("Other Details"));

    txtID = textBox("txtID", 8);
    txtName = textBox("txtName", 30);
    txtId1 = textBox("txtId1", 8);
    txtName1 = textBox("txtName1", 30);
    txtCountry = textBox("txtCountry", 30);
    txtGlobalRegion = textBox("txtGlobalRegion", 2);
    txtGlobalName = textBox("txtGlobalName", 30);
    const char *descNames[] = {"txtDesc1", "txtDesc2", "txtDesc3", "txtDesc4", "txtDesc5"};
    // Box and object name are matched by index, so descNames needs one name for each of the five
    // entries of txtDesc.
    for (size_t i = 0; i < txtDesc.size(); ++i)
        txtDesc[i] = textBox(descNames[i], 255);
    txtURL = textBox("txtURL", 255);
    // Typing is turned to capitals in the two id boxes only; names, descriptions and the URL keep
    // their case.
    core::upperCaseTyping(txtID);
    core::upperCaseTyping(txtId1);
    BtnSave = button("BtnSave", QStringLiteral("&Save"));
    BtnCancel = button("BtnCancel", QStringLiteral("&Cancel"));

    auto *city = new QFormLayout(cityPage);
    city->addRow(QStringLiteral(" Id"), txtID);
    city->addRow(QStringLiteral(" AirPort City"), txtName);
    city->addRow(QStringLiteral(" City Id"), txtId1);
    city->addRow(QStringLiteral(" City Name"), txtName1);
    city->addRow(QStringLiteral(" Country"), txtCountry);
    auto *region = new QHBoxLayout;
    region->addWidget(txtGlobalRegion);
    region->addWidget(txtGlobalName, 1);
    txtGlobalRegion->setMaximumWidth(40);
    city->addRow(QStringLiteral(" Global Region"), region);
    auto *other = new QVBoxLayout(otherPage);
    auto *descriptions = new QFormLayout;
    descriptions->addRow(QStringLiteral("Description"), txtDesc[0]);
    // Starts at 1 because the first description has the labelled row above; the other four get an
    // empty label and line up beneath it.
    for (size_t i = 1; i < txtDesc.size(); ++i)
        descriptions->addRow(QString(), txtDesc[i]);
    descriptions->addRow(QStringLiteral("URL"), txtURL);
    other->addLayout(descriptions);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttonRow({BtnSave, BtnCancel}));

    connect(BtnSave, &QPushButton::clicked, this, &FCity::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FCity::BtnCancel_Click);
    ClearText();
    SSTab1->setCurrentIndex(0);
}

void FCity::ClearText() {
    core::ClearAllTextBoxes(this);
    shown_ = false;
    loaded_.reset();
    copy_ = {};
}

// Adds the tab and the focus to what ClearText does. SelectDetails calls ClearText alone, so
// loading a city leaves the user on the tab that is open.
void FCity::startOver() {
    ClearText();
    SSTab1->setCurrentIndex(0);
    txtID->setFocus();
}

void FCity::SelectDetails(const QString &code) {
    std::optional<StoredCity> found;
    platform::StoredCopy copy;
    if (!core::runGuarded(this,
                          [&] {
                              // Copy first, row second: a change that lands between the two reads
                              // makes the copy outdated, and the save is then held back rather
                              // than written over it.
                              copy = cityCopy(rt().voConData, code);
                              found = loadCity(rt().voConData, code);
                          }) ||
        !found)
        return;
    // Reached only with a row in hand, so a failed read or an unknown code leaves the boxes alone.
    // It also has to precede the lines below, since it would wipe the copy and number they set.
    ClearText();
    copy_ = std::move(copy);
    shown_ = true;
    loaded_ = found->number;
    const City &c = found->city;
    txtID->setText(c.cityId);
    txtName->setText(c.name);
    txtId1->setText(c.cityId1);
    txtName1->setText(c.name1);
    txtCountry->setText(c.country);
    txtGlobalRegion->setText(c.globalRegion);
    txtGlobalName->setText(c.regionName);
    for (size_t i = 0; i < txtDesc.size(); ++i)
        txtDesc[i]->setText(c.descriptions[i]);
    txtURL->setText(c.url);
}

// The blank test uses the trimmed text, but the code is handed on as typed. enterPressed comes
// through here with 13, so both routes share the test.
void FCity::txtid_KeyDown(int keyCode, int) {
    if (keyCode == 13 && !txtID->text().trimmed().isEmpty())
        SelectDetails(txtID->text());
}

bool FCity::enterPressed(QWidget *focused) {
    if (focused == txtID)
        txtid_KeyDown(13, 0);
    return false;
}

void FCity::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.07.01.01")))
        return;
    City city;
    city.cityId = txtID->text();
    city.name = txtName->text();
    city.cityId1 = txtId1->text();
    city.name1 = txtName1->text();
    city.country = txtCountry->text();
    city.globalRegion = txtGlobalRegion->text();
    city.regionName = txtGlobalName->text();
    for (size_t i = 0; i < txtDesc.size(); ++i)
        city.descriptions[i] = txtDesc[i]->text();
    city.url = txtURL->text();
    // The first tab is brought forward before the message, so the main city boxes are in view with
    // it. Nothing is cleared, and the entry can be corrected.
    if (const auto refusal = checkCity(city)) {
        SSTab1->setCurrentIndex(0);
        core::showRefusal(this, *refusal);
        return;
    }
    if (core::runGuarded(this, [&] {
            // For a loaded city copy_ holds the rows as SelectDetails read them; for a new one it
            // is the empty copy left by ClearText.
            platform::saveUnchanged(rt().voConData, copy_,
                                    [&] { saveCity(rt().voConData, city, loaded_); });
        })) {
        // Runs only after a successful write. A failed one leaves the entry, its number and its
        // copy in place for another try.
        startOver();
        refreshTravelExplorer();
    }
}

void FCity::BtnCancel_Click() {
    cancelRecord(shown_);
}

void registerCityForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FCity"),
                                                [] { return new FCity(); });
}

} // namespace tarvik::travel::reference::forms
