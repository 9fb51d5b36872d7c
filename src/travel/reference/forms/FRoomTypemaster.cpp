/*
 * Shows, adds and edits hotel room types, each a type name with a description. The text of txtType
 * drives the loading: whenever it changes, txtType_Change reads the description and a copy of the
 * stored record. edit_ says which command is under way; Add and Edit set it and open the inputs,
 * and BtnSave_Click reads it to choose between a plain save and one checked against copy_. A save
 * that goes through, or Cancel, sets it back to None and closes the inputs.
 */
#include "travel/reference/forms/FRoomTypemaster.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FInvSubList.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;

FRoomTypemaster::FRoomTypemaster(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FRoomTypemaster"), QStringLiteral("Room Type Master"),
                            parent),
      cycle_(this, nullptr, core::programTitle()) {
    sstRoom = new QTabWidget(this);
    sstRoom->setObjectName(QStringLiteral("sstRoom"));
    auto *page = new QWidget;
    sstRoom->addTab(page, QStringLiteral("Room Type"));
    txtType = textBox("txtType", 20);
    txtDesc = textBox("txtDesc", 100);
    for (QLineEdit *box : {txtType, txtDesc})
        box->setProperty("Tag", QStringLiteral("CR"));
    BtnType = button("BtnType", QStringLiteral("..."));
    BtnAdd = button("BtnAdd", QStringLiteral("Add"));
    BtnEdit = button("BtnEdit", QStringLiteral("Edit"));
    BtnSave = button("BtnSave", QStringLiteral("&Save"));
    BtnCancel = button("BtnCancel", QStringLiteral("&Cancel"));
    BtnDelete = button("BtnDelete", QStringLiteral("&Delete"));

    auto *fields = new QFormLayout(page);
    auto *type = new QHBoxLayout;
    type->addWidget(txtType, 1);
    type->addWidget(BtnType);
    fields->addRow(QStringLiteral("Room Type"), type);
    fields->addRow(QStringLiteral("Description"), txtDesc);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstRoom);
    layout->addLayout(buttonRow({BtnAdd, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    // textChanged fires for typing and for text set by code alike, so a type put into the box by
    // code loads its description without a further call.
    connect(txtType, &QLineEdit::textChanged, this, &FRoomTypemaster::txtType_Change);
    connect(BtnType, &QPushButton::clicked, this, &FRoomTypemaster::BtnType_Click);
    connect(BtnAdd, &QPushButton::clicked, this, &FRoomTypemaster::BtnAdd_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FRoomTypemaster::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FRoomTypemaster::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FRoomTypemaster::BtnCancel_Click);
    viewState();
}

FRoomTypemaster::~FRoomTypemaster() = default;

void FRoomTypemaster::showEvent(QShowEvent *event) {
    core::ReferenceDialog::showEvent(event);
    viewState();
    BtnAdd->setFocus();
}

void FRoomTypemaster::startOver() {
    edit_ = RoomTypeEdit::None;
    cycle_.clear();
    viewState();
}

void FRoomTypemaster::viewState() {
    cycle_.openInputs(false);
}

void FRoomTypemaster::say(const QString &text) {
    cycle_.say(text);
}

// Both reads go into locals inside one guarded call, so copy_ and txtDesc change only when both
// have succeeded. A type without a stored description empties copy_ but leaves txtDesc alone, so
// typing a new type does not wipe a description already entered.
void FRoomTypemaster::txtType_Change() {
    std::optional<QString> description;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            copy = roomTypeCopy(rt().voConData, txtType->text());
            description = roomTypeDescription(rt().voConData, txtType->text());
        }))
        return;
    copy_ = description ? std::move(copy) : platform::StoredCopy();
    if (description)
        txtDesc->setText(*description);
}

void FRoomTypemaster::BtnType_Click() {
    lookup::showInvList(this, lookup::LookupQuery(roomTypePickSql()),
                        QStringLiteral("<Room Type") + QString(99, u' ') + u'|',
                        QStringLiteral("SelectRoom"), 4230, 1780);
}

void FRoomTypemaster::BtnAdd_Click() {
    edit_ = RoomTypeEdit::Adding;
    cycle_.clear();
    cycle_.openInputs(true);
    txtType->setFocus();
}

void FRoomTypemaster::BtnEdit_Click() {
    if (txtType->text().isEmpty()) {
        viewState();
        say(QStringLiteral("please find an item to edit!"));
        return;
    }
    edit_ = RoomTypeEdit::Editing;
    cycle_.openInputs(true);
    // openInputs(true) opens both boxes, so the type has to be closed after it, not before. The
    // type names the record being edited and must stay the one that copy_ was read for.
    core::SetControlsEnabled(this, false, QStringLiteral("txtType"));
    txtDesc->setFocus();
}

void FRoomTypemaster::BtnSave_Click() {
    RoomTypeSaved saved = RoomTypeSaved::Nothing;
    try {
        // Only an edit writes over the type loaded; an added one is checked as new.
        platform::StoredCopy none;
        platform::saveUnchanged(rt().voConData, edit_ == RoomTypeEdit::Editing ? copy_ : none, [&] {
            saved = saveRoomType(rt().voConData, edit_, txtType->text(), txtDesc->text());
        });
    } catch (const core::RecordRefused &e) {
        // A refused or failed save returns before edit_ is reset, so the add or edit is still
        // under way and Save can be pressed again after a correction.
        cycle_.refuse(e.refusal());
        return;
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
        return;
    }
    edit_ = RoomTypeEdit::None;
    if (saved == RoomTypeSaved::Added)
        say(QStringLiteral("New Room Type Added."));
    else if (saved == RoomTypeSaved::Updated)
        say(QStringLiteral("Updated Room Type."));
    viewState();
}

void FRoomTypemaster::BtnCancel_Click() {
    // The first press drops a running add or edit; only when none is running does Cancel ask to
    // leave the form.
    if (edit_ != RoomTypeEdit::None) {
        startOver();
        return;
    }
    askToExit(QStringLiteral("Do you want to exit this form?"), core::programTitle(),
              platform::Icon::Information);
}

void registerRoomTypeForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FRoomTypemaster"),
                                                [] { return new FRoomTypemaster(); });
}

} // namespace tarvik::travel::reference::forms
