/*
 * Lets the user enter, change or remove an agency memo on the folder's current ticket line. Save
 * and Delete keep no folder state of their own: each looks up the open folder window, builds a
 * MemoFolder and TicketGridLine values from it and hands them to AgencyMemos inside runGuarded.
 * Only an outcome marked done changes the folder's grid and closes the frame, so a refused or
 * failed call leaves the typed values on screen. While the user types, the rate feeds the
 * commission and the commission feeds the payable.
 */
#include "travel/supplier/forms/FrmADM.h"

#include "core/grid/KeyFilters.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/session/YearContext.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/supplier/AgencyMemos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::travel::supplier::forms {

using platform::Money;

namespace {

// An amount box: none when empty; false when the text is no amount.
bool memoBoxAmount(const QLineEdit *box, std::optional<Money> &out) {
    const QString text = box->text().trimmed();
    // An empty box counts as read but holds no value, so a blank amount stays distinct from zero
    // and from text that must be refused.
    if (text.isEmpty()) {
        out.reset();
        return true;
    }
    out = core::typedBoxAmount(text, 4);
    return out.has_value();
}

void showMemoMessages(QWidget *parent, const std::vector<MemoMessage> &messages) {
    for (const MemoMessage &m : messages)
        platform::Messages::show(m.text, core::programTitle(), platform::Buttons::Ok,
                                 m.information ? platform::Icon::Information : platform::Icon::None,
                                 parent);
}

MemoFolder memoFolderOf(const core::FolderTicketHost &h) {
    // The whole-number division by 10000 takes the ten-thousandths of a Money back to the plain
    // party code: 1250000 units give 125, and decimals are dropped.
    return {h.folderNumber(),       Money::parse(h.folderPartyCode().trimmed()).units() / 10000,
            h.folderBookedBy(),     h.folderBranch(),
            h.folderProfitCentre(), h.folderEditable()};
}

// Keeps the row number beside the cells, because Delete needs it again to take the same line out
// of the grid.
TicketGridLine currentMemoLine(const core::FolderTicketHost &h) {
    const int row = h.currentTicketRow();
    return {row, h.ticketLine(row)};
}

} // namespace

core::FolderTicketHost *openFolderHost() {
    // qobject_cast passes a null through, so a folder that is not loaded gives nullptr, which
    // callers must test.
    return qobject_cast<core::FolderTicketHost *>(
        core::FormRegistry::instance().loadedForm(QStringLiteral("FFolder")));
}

void closeDetailsFrame(QWidget *frame) {
    // window() climbs to the top-level widget, which is the frame itself when it has no parent;
    // the cast then fails and the frame is only hidden.
    if (auto *details = qobject_cast<folder::forms::FDetails *>(frame->window()))
        details->unload();
    else
        frame->hide();
}

FrmADM::FrmADM(QWidget *parent)
    : QFrame(parent), txtAFolder(core::namedChild<QLineEdit>(this, QStringLiteral("txtAFolder"))),
      txtADocno(core::namedChild<QLineEdit>(this, QStringLiteral("txtADocno"))),
      CmbAType(core::namedChild<QComboBox>(this, QStringLiteral("CmbAType"))),
      cmbAMode(core::namedChild<QComboBox>(this, QStringLiteral("cmbAMode"))),
      DtpAIDate(core::namedChild<QDateEdit>(this, QStringLiteral("DtpAIDate"))),
      txtAFare(core::namedChild<QLineEdit>(this, QStringLiteral("txtAFare"))),
      txtATax(core::namedChild<QLineEdit>(this, QStringLiteral("txtATax"))),
      txtACoRate(core::namedChild<QLineEdit>(this, QStringLiteral("txtACoRate"))),
      txtACoAmt(core::namedChild<QLineEdit>(this, QStringLiteral("txtACoAmt"))),
      txtAPayable(core::namedChild<QLineEdit>(this, QStringLiteral("txtAPayable"))),
      txtARemarks(core::namedChild<QLineEdit>(this, QStringLiteral("txtARemarks"))),
      CmdASave(
          core::namedChild<QPushButton>(this, QStringLiteral("CmdASave"), QStringLiteral("Save"))),
      CmdADelete(core::namedChild<QPushButton>(this, QStringLiteral("CmdADelete"),
                                               QStringLiteral("Delete"))),
      CmdACancel(core::namedChild<QPushButton>(this, QStringLiteral("CmdACancel"),
                                               QStringLiteral("Cancel"))) {
    setFrameShape(QFrame::StyledPanel);
    setWindowTitle(QStringLiteral("ADM/ACM Details"));
    CmbAType->addItems({QStringLiteral("ADM"), QStringLiteral("ACM")});
    cmbAMode->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
    DtpAIDate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    DtpAIDate->setCalendarPopup(true);
    DtpAIDate->setDate(QDate::currentDate());
    txtAFolder->setReadOnly(true);
    txtADocno->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("ADM/ACM Details"), this), 0, 0, 1, 4);
    const std::pair<const char *, QWidget *> fields[] = {
        {"Folder No", txtAFolder}, {"ADM/ACM", CmbAType},     {"Document Number", txtADocno},
        {"Issue Date", DtpAIDate}, {"Mode", cmbAMode},        {"Fare", txtAFare},
        {"Tax", txtATax},          {"Comm Rate", txtACoRate}, {"Comm Amount", txtACoAmt},
        {"Payable", txtAPayable},  {"Remarks", txtARemarks}};
    int i = 0;
    for (const auto &[label, control] : fields) {
        // Two pairs of label and box share a row: i = 0 fills columns 0 and 1 of row 1, i = 1
        // fills columns 2 and 3, and the eleventh field (i = 10) lands on row 6. The buttons sit
        // on row 8, so fields must not grow past row 7.
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), 1 + i / 2, (i % 2) * 2);
        grid->addWidget(control, 1 + i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {CmdASave, CmdADelete, CmdACancel}) {
        // Inside a dialog Qt makes push buttons auto-default, and Enter in a box could then press
        // one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 8, 0, 1, 4);

    // textEdited fires for typing and not for setText, so filling the boxes from code leaves the
    // payable as given. A payable typed by hand stays until another amount or the rate is edited.
    for (QLineEdit *box : {txtAFare, txtATax, txtACoAmt})
        connect(box, &QLineEdit::textEdited, this, [this] { recomputePayable(); });
    connect(txtACoRate, &QLineEdit::textEdited, this, [this] { txtACoRate_Change(); });
    connect(CmdASave, &QPushButton::clicked, this, [this] { CmdASave_Click(); });
    connect(CmdADelete, &QPushButton::clicked, this, [this] { CmdADelete_Click(); });
    connect(CmdACancel, &QPushButton::clicked, this, [this] { CmdACancel_Click(); });
}

bool FrmADM::eventFilter(QObject *watched, QEvent *event) {
    // Printable characters go to NumericKeyFilter together with the present text, and a result of
    // 0 swallows the key. Backspace, arrows and control keys carry no printable character and pass
    // on to the box.
    if (watched == txtADocno && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), txtADocno->text()) == 0)
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

// Reads the amounts to four decimals but shows the result to two: fare 100, tax 20 and commission
// 5 give 115.00.
void FrmADM::recomputePayable() {
    txtAPayable->setText(memoPayable(core::readTypedAmount(txtAFare->text(), 4).amount,
                                     core::readTypedAmount(txtATax->text(), 4).amount,
                                     core::readTypedAmount(txtACoAmt->text(), 4).amount)
                             .toString(2));
}

void FrmADM::txtACoRate_Change() {
    txtACoAmt->setText(memoCommission(core::readTypedAmount(txtAFare->text(), 4).amount,
                                      core::readTypedAmount(txtACoRate->text(), 4).amount)
                           .toString(2));
    // The setText above raises no textEdited, so the payable must be worked out here, once the new
    // commission is in its box.
    recomputePayable();
}

void FrmADM::CmdASave_Click() {
    core::FolderTicketHost *host = openFolderHost();
    if (!host)
        return;
    MemoEntry e;
    e.type = CmbAType->currentText();
    e.docNo = txtADocno->text();
    e.issued = DtpAIDate->date();
    e.mode = cmbAMode->currentText();
    e.remarks = txtARemarks->text();
    bool amountsRead = true;
    // memoBoxAmount stands left of && so that each box is read even after an earlier one has
    // failed.
    for (const auto &[box, value] :
         {std::pair{txtAFare, &e.fare}, std::pair{txtATax, &e.tax}, std::pair{txtACoRate, &e.rate},
          std::pair{txtACoAmt, &e.commission}, std::pair{txtAPayable, &e.payable}})
        amountsRead = memoBoxAmount(box, *value) && amountsRead;
    if (!amountsRead) {
        showMemoMessages(this, {{QStringLiteral("Invalid Entry"), true}});
        return;
    }
    const int current = host->currentTicketRow();
    std::vector<TicketGridLine> lines;
    // Row 0 is left out, as ticket lines count from 1. The current line goes along even when it is
    // no memo yet, because the memo is written into it; the other memo lines go along for the
    // rewrite of the folder's memos.
    for (int row = 1; row < host->ticketRows(); ++row) {
        TicketGridLine line{row, host->ticketLine(row)};
        if (row == current || isMemoLine(line))
            lines.push_back(std::move(line));
    }
    MemoOutcome outcome;
    // On a false result the handler stops here, with the grid unchanged and the frame still open.
    if (!core::runGuarded(this, [&] {
            outcome = AgencyMemos::Save(core::rt().voConData, core::YearContext::fromRunTime(),
                                        memoFolderOf(*host), e, std::move(lines), current);
        }))
        return;
    // Shown before done is tested, so that a refusal can explain itself too.
    showMemoMessages(this, outcome.messages);
    if (!outcome.done)
        return;
    // Each line goes back by its own row number, so the order of the returned list does not
    // matter.
    for (const TicketGridLine &line : outcome.lines)
        host->setTicketLine(line.row, line.cells);
    closeDetailsFrame(this);
}

void FrmADM::CmdADelete_Click() {
    core::FolderTicketHost *host = openFolderHost();
    if (!host)
        return;
    // Taken once before the call, so that the books and the grid work on the same row.
    const TicketGridLine line = currentMemoLine(*host);
    MemoOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome = AgencyMemos::Delete(core::rt().voConData, core::YearContext::fromRunTime(),
                                          memoFolderOf(*host), line);
        }))
        return;
    showMemoMessages(this, outcome.messages);
    if (!outcome.done)
        return;
    // The grid line goes only after the outcome is done; removing it earlier would lose it from
    // view when the delete is refused.
    host->removeTicketLine(line.row);
    closeDetailsFrame(this);
}

void FrmADM::CmdACancel_Click() {
    closeDetailsFrame(this);
}

} // namespace tarvik::travel::supplier::forms
