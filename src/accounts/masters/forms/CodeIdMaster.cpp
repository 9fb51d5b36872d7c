/*
 * Enters and changes the rows of two small code tables through one shared dialog, with the table's
 * own work left to virtual methods. A lookup, by Enter or from the pick list, goes through
 * SelectDetails, which keeps the loaded id and a copy of the stored row. Save hands both on: an
 * empty id stands for a new entry, a filled one for a change of that row. A derived constructor
 * must end with finishLayout, which places the boxes and clears them.
 */
#include "accounts/masters/forms/CodeIdMaster.h"

#include "accounts/masters/forms/FCodeMaster.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/RecordCycle.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::padded;
using core::rt;
using core::showRefusal;
using namespace Qt::Literals::StringLiterals;

CodeIdMaster::CodeIdMaster(const QString &formName, const QString &caption, const QString &idLabel,
                           const QString &descLabel, QWidget *parent)
    : ReferenceDialog(formName, caption, parent) {
    txtCID = textBox("txtCID", 20);
    core::upperCaseTyping(txtCID);
    txtDesc = textBox("txtDesc", 50);
    BtnPettycashPID = button("BtnPettycashPID", u"..."_s);
    BtnSave = button("BtnSave", u"&Save"_s);
    BtnCancel = button("BtnCancel", u"&Cancel"_s);
    // The captions wait here as dynamic properties because the rows are laid out only in
    // finishLayout, once the derived constructor has made its own boxes.
    setProperty("idLabel", idLabel);
    setProperty("descLabel", descLabel);
    addShortcut(QKeySequence(u"Alt+C"_s), [this] { BtnCancel_Click(); });
    connect(BtnPettycashPID, &QPushButton::clicked, this, &CodeIdMaster::BtnPettycashPID_Click);
    connect(BtnSave, &QPushButton::clicked, this, &CodeIdMaster::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &CodeIdMaster::BtnCancel_Click);
}

void CodeIdMaster::finishLayout(QWidget *extraLabelled, const QString &extraLabel) {
    auto *fields = new QFormLayout;
    fields->addRow(property("idLabel").toString(), withButton(txtCID, BtnPettycashPID));
    fields->addRow(property("descLabel").toString(), txtDesc);
    if (extraLabelled)
        fields->addRow(extraLabel, extraLabelled);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonRow({BtnSave, BtnCancel}));
    // Clearing comes last so that the window starts ready for a new entry, with the id box open
    // and no row held.
    ClearText();
}

void CodeIdMaster::ClearText() {
    core::ClearAllTextBoxes(this);
    loadedId_.clear();
    // An old copy left here would go into the next save and be held against a row it does not
    // belong to.
    copy_ = {};
    txtCID->setReadOnly(false);
}

// The typed id is taken before ClearText empties its box, and put back afterwards. An id that is
// blank, unknown or could not be read returns early with the box still open.
void CodeIdMaster::SelectDetails(const QString &id) {
    const QString typed = id.trimmed();
    bool found = false;
    ClearText();
    txtCID->setText(typed);
    platform::StoredCopy copy;
    if (typed.isEmpty() ||
        !core::runGuarded(this,
                          [&] {
                              // The copy is read before the boxes are filled. If the row changes
                              // between the two reads, the copy is the older one and no longer
                              // matches at the save, so a change the user never saw is not written
                              // over.
                              copy = copyOf(typed);
                              found = load(typed);
                          }) ||
        !found)
        return;
    copy_ = std::move(copy);
    // load has put the stored form of the id in the box, and that is what is kept, not the text as
    // typed.
    loadedId_ = txtCID->text();
    txtCID->setReadOnly(true);
}

bool CodeIdMaster::enterPressed(QWidget *focused) {
    if (focused == txtCID && !txtCID->isReadOnly())
        SelectDetails(txtCID->text());
    return false;
}

void CodeIdMaster::BtnPettycashPID_Click() {
    // Widened to 64 bits before the multiplication; a box at y 20 gives 20 * 15 + 4500 = 4800.
    const qint64 top = qint64(txtCID->y()) * 15 + 4500;
    const qint64 left = qint64(txtCID->x()) * 15 + 3350;
    if (!pickFromList(pickSql(), pickHeading(), top, left, u"txtCID"_s))
        return;
    SelectDetails(txtCID->text());
}

void CodeIdMaster::BtnSave_Click() {
    const auto refusal = refusalOf([this] { return check(); });
    if (refusal) {
        showRefusal(this, *refusal);
        return;
    }
    // A refusal or error during the write returns before ClearText, so the entry stays on screen
    // to be corrected or tried again.
    try {
        platform::saveUnchanged(rt().voConData, copy_, [this] { save(); });
    } catch (const CodeRefused &e) {
        showRefusal(this, {e.refusal().message, e.refusal().focus});
        return;
    } catch (const platform::UserError &e) {
        showRefusal(this, {e.message(), QString(), platform::Icon::Critical});
        return;
    }
    showRefusal(this, {u"Saved Successfully"_s, QString()});
    ClearText();
    txtCID->setFocus();
}

void CodeIdMaster::BtnCancel_Click() {
    // With a record loaded, the first Cancel only drops it and the next one asks about leaving. An
    // id typed but not loaded does not count as a record.
    if (recordLoaded()) {
        ClearText();
        txtCID->setFocus();
        return;
    }
    askToExit();
}

FCurrency::FCurrency(QWidget *parent)
    : CodeIdMaster(u"FCurrency"_s, u"Currency Master"_s, u"Currency ID"_s, u"Description"_s,
                   parent) {
    // Must exist before finishLayout, which takes it as the extra row and clears it with the other
    // boxes.
    txtExRate = amountBox(this, u"txtExRate"_s);
    finishLayout(txtExRate, u"Exchange Rate"_s);
}

platform::StoredCopy FCurrency::copyOf(const QString &id) {
    return currencyCopy(rt().voConData, id);
}

bool FCurrency::load(const QString &id) {
    const auto c = loadCurrency(rt().voConData, id);
    if (!c)
        return false;
    txtCID->setText(c->id);
    txtDesc->setText(c->description);
    txtExRate->setText(shownRate(c->rate));
    return true;
}

std::optional<RecordRefusal> FCurrency::check() {
    return checkCurrency(rt().voConData, {txtCID->text(), txtDesc->text(), txtExRate->text()},
                         loadedId_);
}

void FCurrency::save() {
    saveCurrency(rt().voConData, {txtCID->text(), txtDesc->text(), txtExRate->text()}, loadedId_,
                 rt().viUID, QDate::currentDate());
}

QString FCurrency::pickSql() const {
    // Description first and id second, in the order of the two captions in pickHeading; CID is
    // repeated to make five columns.
    return u"SELECT CDesc, CID, ExRate, CID, CID FROM CURN100 ORDER BY CDesc;"_s;
}

QString FCurrency::pickHeading() const {
    return padded("<Currency Description", 70) + u'|' + padded("<CID", 36) + u'|';
}

FCountry::FCountry(QWidget *parent)
    : CodeIdMaster(u"FCountry"_s, u"Country Master"_s, u"Country ID"_s, u"Country Name"_s, parent) {
    finishLayout();
}

platform::StoredCopy FCountry::copyOf(const QString &id) {
    return countryCopy(rt().voConData, id);
}

bool FCountry::load(const QString &id) {
    const auto c = loadCountry(rt().voConData, id);
    if (!c)
        return false;
    txtCID->setText(c->id);
    txtDesc->setText(c->name);
    return true;
}

std::optional<RecordRefusal> FCountry::check() {
    return checkCountry(rt().voConData, {txtCID->text(), txtDesc->text()}, loadedId_);
}

void FCountry::save() {
    saveCountry(rt().voConData, {txtCID->text(), txtDesc->text()}, loadedId_, rt().viUID,
                QDate::currentDate());
}

QString FCountry::pickSql() const {
    return u"SELECT Country, CID, CID, CID, CID FROM CNTRY100 ORDER BY Country;"_s;
}

QString FCountry::pickHeading() const {
    return padded("<Country Name", 62) + u'|' + padded("<Country ID", 43) + u'|';
}

void registerCodeIdMasters() {
    auto &forms = core::FormRegistry::instance();
    forms.registerForm(u"FCurrency"_s, [] { return new FCurrency; });
    forms.registerForm(u"FCountry"_s, [] { return new FCountry; });
}

} // namespace tarvik::accounts::masters::forms
