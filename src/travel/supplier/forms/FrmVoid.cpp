/*
 * Runs the void and the removal of a void from one small frame in the details dialog. Both actions
 * take the same path: the boxes are copied into a VoidInput, TicketVoid does the work inside
 * runGuarded, and finishVoid carries out what the outcome asks for. The frame decides nothing
 * about the ticket itself; messages, reload and closing all come from the VoidOutcome. The
 * registration at the end makes this frame and the memo frame available to the dialog by name.
 */
#include "travel/supplier/forms/FrmVoid.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormContracts.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/supplier/TicketVoid.h"
#include "travel/supplier/forms/FrmADM.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::travel::supplier::forms {

namespace {

// The braces fill VoidInput by position, so this order must match its fields. The texts go in as
// typed, and vbTICKETREG comes from the run-time state, not from a box.
VoidInput voidInputOf(const FrmVoid &f) {
    return {f.txtFolder->text(), f.txtTickNo->text(),   f.txtTickNoNew->text(),
            f.txtPass->text(),   f.dtpTickdate->date(), core::rt().vbTICKETREG};
}

// Shows the messages, loads the folder again and closes as the outcome says.
void finishVoid(FrmVoid &f, const VoidOutcome &outcome, const QString &folderNo) {
    // Messages come first, while the frame is still open to be their parent, and the close comes
    // last. Reload and close are separate flags, so an outcome may ask for either, both or
    // neither.
    for (const QString &text : outcome.messages)
        platform::Messages::inform(text, core::programTitle(), &f);
    // Without an open folder window the reload is skipped. The number is trimmed here because
    // voidInputOf leaves it as typed.
    if (outcome.reloadFolder)
        if (core::FolderTicketHost *host = openFolderHost())
            host->fnSelectFolderDetails(folderNo.trimmed());
    if (outcome.close)
        closeDetailsFrame(&f);
}

} // namespace

FrmVoid::FrmVoid(QWidget *parent)
    : QFrame(parent), txtFolder(core::namedChild<QLineEdit>(this, QStringLiteral("txtFolder"))),
      txtTickNo(core::namedChild<QLineEdit>(this, QStringLiteral("txtTickNo"))),
      txtTickNoNew(core::namedChild<QLineEdit>(this, QStringLiteral("txtTickNoNew"))),
      txtPass(core::namedChild<QLineEdit>(this, QStringLiteral("txtPass"))),
      dtpTickdate(core::namedChild<QDateEdit>(this, QStringLiteral("dtpTickdate"))),
      cmdVoidVoid(core::namedChild<QPushButton>(this, QStringLiteral("cmdVoidVoid"),
                                                QStringLiteral("Void"))),
      cmdVoidDelete(core::namedChild<QPushButton>(this, QStringLiteral("cmdVoidDelete"),
                                                  QStringLiteral("Delete"))),
      cmdVoidCancel(core::namedChild<QPushButton>(this, QStringLiteral("cmdVoidCancel"),
                                                  QStringLiteral("Cancel"))) {
    setFrameShape(QFrame::StyledPanel);
    dtpTickdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    dtpTickdate->setCalendarPopup(true);
    dtpTickdate->setDate(QDate::currentDate());

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("VOID"), this), 0, 0, 1, 2);
    const std::pair<const char *, QWidget *> fields[] = {{"Folder Number", txtFolder},
                                                         {"Void Ticket Number", txtTickNo},
                                                         {"New Ticket Number", txtTickNoNew},
                                                         {"Passenger", txtPass},
                                                         {"Ticket Date", dtpTickdate}};
    int row = 1;
    for (const auto &[label, control] : fields) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        // row moves on only after the box is placed, so label and box share a line; five fields
        // fill rows 1 to 5 and leave 6 for the buttons.
        grid->addWidget(control, row++, 1);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdVoidVoid, cmdVoidDelete, cmdVoidCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(cmdVoidVoid, &QPushButton::clicked, this, [this] { cmdVoidVoid_Click(); });
    connect(cmdVoidDelete, &QPushButton::clicked, this, [this] { cmdVoidDelete_Click(); });
    connect(cmdVoidCancel, &QPushButton::clicked, this, [this] { cmdVoidCancel_Click(); });
}

void FrmVoid::cmdVoidVoid_Click() {
    const VoidInput in = voidInputOf(*this);
    VoidOutcome outcome;
    // The folder number for the reload comes from the copy in the input, not from the box again.
    // If runGuarded returns false, finishVoid is skipped and the frame stays open with its
    // entries.
    if (core::runGuarded(this, [&] { outcome = TicketVoid::Void(core::rt().voConData, in); }))
        finishVoid(*this, outcome, in.folderNo);
}

void FrmVoid::cmdVoidDelete_Click() {
    const VoidInput in = voidInputOf(*this);
    VoidOutcome outcome;
    if (core::runGuarded(this, [&] { outcome = TicketVoid::DeleteVoid(core::rt().voConData, in); }))
        finishVoid(*this, outcome, in.folderNo);
}

void FrmVoid::cmdVoidCancel_Click() {
    closeDetailsFrame(this);
}

void registerTicketDetailsFrames() {
    using folder::forms::FDetails;
    // The dialog becomes the frame's parent, so Qt deletes the frame with it and closeDetailsFrame
    // can find the dialog through window().
    FDetails::registerDetailsFrame(QStringLiteral("FrmADM"),
                                   [](FDetails &d) { return new FrmADM(&d); });
    FDetails::registerDetailsFrame(QStringLiteral("FrmVoid"),
                                   [](FDetails &d) { return new FrmVoid(&d); });
}

} // namespace tarvik::travel::supplier::forms
