/*
 * Edits one representative at a time in a single set of boxes that holds either a new entry or a
 * stored row. Two hidden boxes carry the state: txtRepId the id, and txtFind a T for a shown row
 * or an F for a new entry, which shownMode reads. DISPLAYReprsentative first calls ClearForNew,
 * then fills the boxes and copy_ from the database. Finish gathers the boxes through entry, checks
 * them and saves, handing over copy_ when a row is shown. Clearing must come before the state is
 * set, because it empties copy_ and puts txtFind back to F.
 */
#include "accounts/masters/forms/FRepresentative.h"

#include "accounts/masters/forms/FCodeMaster.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/RecordCycle.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Messages;
using namespace Qt::Literals::StringLiterals;

FRepresentative::FRepresentative(QWidget *parent)
    : ReferenceDialog(u"FRepresentative"_s, u"Representative Detail"_s, parent) {
    TxtCode = textBox("TxtCode", 15);
    txtName = textBox("txtName", 50);
    // The alias takes the whole name when the name changes, so it holds what the name holds.
    txtAlias = textBox("txtAlias", 50);
    cmdH2Grd = button("cmdH2Grd", u"..."_s);
    txtAd1 = textBox("txtAd1", 50);
    txtAd2 = textBox("txtAd2", 50);
    txtArea = textBox("txtArea", 50);
    txtEmail = textBox("txtEmail", 50);
    txtPhone = textBox("txtPhone", 20);
    txtFax = textBox("txtFax", 15);
    txtTargetQty = amountBox(this, u"txtTargetQty"_s);
    txtTargetAmt = amountBox(this, u"txtTargetAmt"_s);
    txtRepId = textBox("txtRepId");
    // The id and mode boxes are state, not input. They sit in the layout below but take no room
    // there while hidden.
    txtRepId->hide();
    txtFind = textBox("txtFind");
    txtFind->hide();
    BtnFinish = button("BtnFinish", u"&Finish"_s);
    BtnCancel = button("BtnCancel", u"&Cancel"_s);
    BtnPerform = button("BtnPerform", u"&Perform"_s);

    auto *master = new QGroupBox(u"Master Details"_s, this);
    auto *mf = new QFormLayout(master);
    mf->addRow(u"Code"_s, TxtCode);
    mf->addRow(u"Name"_s, withButton(txtName, cmdH2Grd));
    mf->addRow(u"Alias "_s, txtAlias);
    auto *address = new QGroupBox(u"Address Details"_s, this);
    auto *af = new QFormLayout(address);
    af->addRow(u"Addr 1"_s, txtAd1);
    af->addRow(u"Addr 2"_s, txtAd2);
    af->addRow(u"Area"_s, txtArea);
    af->addRow(u"Phone"_s, txtPhone);
    af->addRow(u"E-mail"_s, txtEmail);
    af->addRow(u"Fax"_s, txtFax);
    auto *targets = new QFormLayout;
    targets->addRow(u"Target Qty"_s, txtTargetQty);
    targets->addRow(u"Target Amount"_s, txtTargetAmt);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(master);
    layout->addWidget(address);
    layout->addLayout(targets);
    layout->addWidget(txtRepId);
    layout->addWidget(txtFind);
    layout->addLayout(buttonRow({BtnPerform, BtnFinish, BtnCancel}));

    // Each change of the name overwrites the alias, so code that fills both must write the name
    // first. An alias typed by hand lasts until the name changes again.
    connect(txtName, &QLineEdit::textChanged, txtAlias, &QLineEdit::setText);
    connect(cmdH2Grd, &QPushButton::clicked, this, &FRepresentative::cmdH2Grd_Click);
    connect(BtnFinish, &QPushButton::clicked, this, &FRepresentative::BtnFinish_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FRepresentative::BtnCancel_Click);
    connect(BtnPerform, &QPushButton::clicked, this, &FRepresentative::BtnPerform_Click);
    // The filter lets eventFilter see the focus leave the code box, which starts the duplicate
    // check.
    TxtCode->installEventFilter(this);
    ClearForNew();
}

// Only an exact T counts as a shown row; an F or an empty box means a new entry.
bool FRepresentative::shownMode() const {
    return txtFind->text() == u"T"_s;
}

// The mode is set to F before the counter is read, so a failed read still leaves a new entry, only
// without an id. Such an entry skips the duplicate check in TxtCode_LostFocus, which needs an id
// above 0.
void FRepresentative::ClearForNew() {
    core::ClearAllTextBoxes(this);
    copy_ = {};
    txtFind->setText(u"F"_s);
    std::optional<qint64> preview;
    if (!core::runGuarded(this, [&] {
            preview = representativePreview(rt().voConData, core::YearContext::fromRunTime());
        }))
        return;
    if (!preview)
        return;
    txtRepId->setText(QString::number(*preview));
    // With a preview of 12 the id box shows 12 and the proposed code is Rep/12. Without automatic
    // codes the code is left for the user to type.
    if (rt().vbAutoCode)
        TxtCode->setText(u"Rep/"_s + QString::number(*preview));
}

void FRepresentative::DISPLAYReprsentative(double RepCode) {
    // Both reads go into locals first, so an error or an unknown id leaves the boxes, the mode and
    // copy_ untouched.
    std::optional<Representative> r;
    platform::StoredCopy copy;
    if (core::runGuarded(this,
                         [&] {
                             copy = representativeCopy(rt().voConData, qint64(RepCode));
                             r = readRepresentative(rt().voConData, qint64(RepCode));
                         }) &&
        r) {
        ClearForNew();
        // The copy is stored after ClearForNew, which would otherwise empty it. BtnFinish_Click
        // passes it to saveUnchanged.
        copy_ = std::move(copy);
        txtFind->setText(u"T"_s);
        txtRepId->setText(QString::number(r->repId));
        txtName->setText(r->name);
        TxtCode->setText(r->code);
        // Written after the name, because setting the name has just copied it into the alias box.
        // In the other order a stored alias that differs from the name would be lost.
        txtAlias->setText(r->alias);
        txtAd1->setText(r->address1);
        txtAd2->setText(r->address2);
        txtArea->setText(r->area);
        txtPhone->setText(r->phone);
        txtEmail->setText(r->email);
        txtFax->setText(r->fax);
        txtTargetQty->setText(r->targetQty);
        txtTargetAmt->setText(r->targetAmt);
    }
    txtName->setFocus();
}

void FRepresentative::showEvent(QShowEvent *event) {
    ReferenceDialog::showEvent(event);
    txtName->setFocus();
}

bool FRepresentative::eventFilter(QObject *watched, QEvent *event) {
    // The event is only observed here: after the check it still goes to the base class.
    if (watched == TxtCode && event->type() == QEvent::FocusOut)
        TxtCode_LostFocus();
    return ReferenceDialog::eventFilter(watched, event);
}

void FRepresentative::TxtCode_LostFocus() {
    // An empty or non-numeric id box gives 0, and then nothing is looked up.
    const qint64 id = txtRepId->text().trimmed().toLongLong();
    if (id <= 0)
        return;
    // A new entry is none of the stored representatives, whatever id its preview shows.
    const qint64 self = shownMode() ? id : 0;
    std::optional<QString> holder;
    // A failed lookup and a code nobody else holds both end here without the message below.
    if (!core::runGuarded(
            this, [&] { holder = sameCodeHolder(rt().voConData, TxtCode->text(), self); }) ||
        !holder)
        return;
    Messages::show(u"Same Code Already Exists For "_s + *holder, core::programTitle(),
                   platform::Buttons::Ok, platform::Icon::None, this);
    // The focus goes back to the code box, so the code is checked again when the user leaves it.
    TxtCode->setFocus();
}

void FRepresentative::cmdH2Grd_Click() {
    const QString heading =
        u"<Representative Name"_s + QString(51, u' ') + u"|<Code"_s + QString(31, u' ') + u'|';
    // The heading names only the first two columns, name and code; alias and id follow them in the
    // query. The position is turned from pixels into twips at 15 to the pixel: a button at y 40
    // gives 40 * 15 + 1655 = 2255.
    pickFromList(u"SELECT REPNAME,REPUCODE,REPALIAS,REPID FROM QEL0002_REP ORDER BY REPNAME;"_s,
                 heading, qint64(cmdH2Grd->y()) * 15 + 1655, qint64(txtName->x()) * 15,
                 u"txtName"_s);
}

Representative FRepresentative::entry() const {
    Representative r;
    // Text that is not a number becomes 0 here, which is why BtnFinish_Click also gives the raw id
    // text to checkRepresentative.
    r.repId = txtRepId->text().trimmed().toLongLong();
    r.code = TxtCode->text();
    r.name = txtName->text();
    r.alias = txtAlias->text();
    r.address1 = txtAd1->text();
    r.address2 = txtAd2->text();
    r.area = txtArea->text();
    r.phone = txtPhone->text();
    r.email = txtEmail->text();
    r.fax = txtFax->text();
    r.targetQty = txtTargetQty->text();
    r.targetAmt = txtTargetAmt->text();
    return r;
}

void FRepresentative::BtnFinish_Click() {
    const Representative r = entry();
    if (const auto refusal = checkRepresentative(r, txtRepId->text())) {
        core::showRefusal(this, {refusal->message, refusal->focus}, core::programTitle());
        return;
    }
    qint64 id = 0;
    // The mode decides two things that must agree: which copy goes to saveUnchanged and whether
    // saveRepresentative is told that a row is shown. On an error the method returns with the
    // boxes and mode unchanged, so the user can try Finish again.
    if (!core::runGuarded(this, [&] {
            const platform::Db &db = rt().voConData;
            platform::StoredCopy none;
            platform::saveUnchanged(db, shownMode() ? copy_ : none, [&] {
                id = saveRepresentative(db, core::YearContext::fromRunTime(), r, shownMode());
            });
        }))
        return;
    txtRepId->setText(QString::number(id));
    ClearForNew();
}

void FRepresentative::BtnCancel_Click() {
    // Leaving a shown row takes two steps: the first Cancel turns the window into a new entry, and
    // the next one asks whether to exit.
    if (shownMode()) {
        ClearForNew();
        return;
    }
    askToExit(u"Are you sure you want to Exit this Form"_s, core::familyTitle());
}

void FRepresentative::BtnPerform_Click() {
    core::RunTimeState &s = rt();
    s.vbRefreshOnActivate = true;
    const qint64 id = txtRepId->text().trimmed().toLongLong();
    bool known = false;
    // The result of the guard is not needed: if the read fails, known stays false and the id below
    // becomes 0.
    core::runGuarded(this, [&] { known = readRepresentative(s.voConData, id).has_value(); });
    // No stored row (a new, unsaved entry): the statement of all representatives.
    s.vnRepID = known ? id : 0;
    s.vnPMCODE = 0;
    const QString caption = u"Representative Performance"_s;
    s.vsStatementCaption = caption;
    auto &forms = core::FormRegistry::instance();
    // The session values above are already set when this returns early; only the statement window
    // is left out.
    if (!forms.isRegistered(u"FInvStateMent"_s))
        return;
    QWidget *statement = forms.form(u"FInvStateMent"_s);
    if (!statement)
        return;
    core::writeText(statement, u"lblRptMainHead"_s, caption);
    core::writeText(statement, u"lblAsOn"_s,
                    u"From  "_s + platform::dates::toDisplay(s.vdReportFrom) + u"  To "_s +
                        platform::dates::toDisplay(s.vdReportTo));
    core::showRegisteredForm(u"FInvStateMent"_s, false);
}

} // namespace tarvik::accounts::masters::forms
