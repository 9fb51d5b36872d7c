/*
 * Maintains the record that ties one supplier to one hotel, with its contact, description, rep and
 * commission. Picking a supplier or hotel puts the name in the box and the code in its Tag, then
 * runs selRecords(), which loads the pair's row and the hotel's listing once both codes are there.
 * insert_ and edit_ tell Save whether to add, replace or write nothing, and copy_ carries the row
 * as loaded into the save. Add, Edit, Save and Cancel move between these states and open or close
 * the inputs to match.
 */
#include "travel/reference/forms/FHotelmaster.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RecordRefusal.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/RecordCycle.h"
#include "platform/Messages.h"
#include "travel/reference/SupplierHotels.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

void say(QWidget *form, const QString &text) {
    Messages::inform(text, core::programTitle(), form);
}

} // namespace

FHotelmaster::FHotelmaster(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FHotelmaster"), QStringLiteral("Hotel Rate Master"),
                            parent) {
    txtSupp = textBox("txtSupp", 100);
    BtnSupp = button("BtnSupp", QStringLiteral("..."));
    txtHotel = textBox("txtHotel", 100);
    BtnHotel = button("BtnHotel", QStringLiteral("..."));
    txtRep = textBox("txtRep", 100);
    BtnRep = button("BtnRep", QStringLiteral("..."));
    txtPerson = textBox("txtPerson", 100);
    // Made directly rather than through textBox(), so the object name is set by hand. Its value is
    // read with core::numberIn() when saving, as is the commission's.
    txtNumber = new core::NumericBox(this);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtDesc = textBox("txtDesc", 2000);
    txtComm = new core::NumericBox(this);
    txtComm->setObjectName(QStringLiteral("txtComm"));
    txtLoc = textBox("txtLoc", 30);
    txtStar = textBox("txtStar", 2);
    txtURL = textBox("txtURL", 255);
    txtEmail = textBox("txtEmail", 100);
    txtImage = textBox("txtImage", 255);
    // Shown from the hotel list; nothing here writes them.
    for (QLineEdit *box : {txtLoc, txtStar, txtURL, txtEmail, txtImage})
        box->setReadOnly(true);
    // Hidden holder of the stored row's id. Empty means no stored row is in the window, which is
    // what BtnEdit_Click() tests.
    txtID = textBox("txtID", 20);
    txtID->hide();
    BtnAdd = button("BtnAdd", QStringLiteral("Add"));
    BtnEdit = button("BtnEdit", QStringLiteral("Edit"));
    BtnSave = button("BtnSave", QStringLiteral("Save"));
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    BtnDelete = button("BtnDelete", QStringLiteral("Delete"));
    // The boxes that depend on the chosen pair. Supplier, hotel and rep are left out, so clearing
    // these keeps the picks that led to them.
    crBoxes_ = {txtID,  txtStar, txtLoc,  txtEmail,  txtImage,
                txtURL, txtComm, txtDesc, txtNumber, txtPerson};
    // The supplier, hotel and rep come from their pick lists with their codes.
    for (QLineEdit *box : {txtSupp, txtHotel, txtRep})
        box->setReadOnly(true);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Supplier"), withButton(txtSupp, BtnSupp));
    fields->addRow(QStringLiteral("Hotel Name"), withButton(txtHotel, BtnHotel));
    fields->addRow(QStringLiteral("Location"), txtLoc);
    fields->addRow(QStringLiteral("Star Rating"), txtStar);
    fields->addRow(QStringLiteral("URL"), txtURL);
    fields->addRow(QStringLiteral("E-mail"), txtEmail);
    fields->addRow(QStringLiteral("Image"), txtImage);
    fields->addRow(QStringLiteral("Contact Person"), txtPerson);
    fields->addRow(QStringLiteral("Contact Number"), txtNumber);
    fields->addRow(QStringLiteral("Hotel Description"), txtDesc);
    fields->addRow(QStringLiteral("Rep"), withButton(txtRep, BtnRep));
    fields->addRow(QStringLiteral("Commission"), txtComm);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonRow({BtnAdd, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    connect(BtnSupp, &QPushButton::clicked, this, &FHotelmaster::BtnSupp_Click);
    connect(BtnHotel, &QPushButton::clicked, this, &FHotelmaster::BtnHotel_Click);
    connect(BtnRep, &QPushButton::clicked, this, &FHotelmaster::BtnRep_Click);
    connect(BtnAdd, &QPushButton::clicked, this, &FHotelmaster::BtnAdd_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FHotelmaster::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FHotelmaster::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FHotelmaster::BtnCancel_Click);
    startOver();
}

// Starts in insert mode with open inputs, so a first Save adds a row. copy_ need not be reset
// here, because a save that is not an edit discards it.
void FHotelmaster::startOver() {
    clearCrBoxes();
    clearChoices();
    insert_ = true;
    edit_ = false;
    openInputs(true);
}

void FHotelmaster::clearCrBoxes() {
    for (QLineEdit *box : crBoxes_)
        box->clear();
    // The location box keeps the city code in its Tag, so the code has to go with the name.
    txtLoc->setProperty("Tag", QString());
}

void FHotelmaster::clearChoices() {
    for (QLineEdit *box : {txtSupp, txtHotel, txtRep, txtLoc}) {
        box->clear();
        box->setProperty("Tag", QString());
    }
}

void FHotelmaster::openInputs(bool open) {
    core::SetControlsEnabled(this, open, QString());
}

void FHotelmaster::BtnSupp_Click() {
    if (pickFromList(hotelSupplierPickSql(),
                     core::padded("<Supplier Name", 71) + u'|' + core::padded("<Code", 36) + u'|',
                     4230, 1780, QStringLiteral("SelectSupp")))
        selRecords();
}

void FHotelmaster::BtnHotel_Click() {
    if (pickFromList(hotelNamePickSql(),
                     core::padded("<Hotel Name", 61) + u'|' + core::padded("< ID", 46), 4230, 1780,
                     QStringLiteral("SelectHotel")))
        selRecords();
}

// Does not call selRecords(): the rep is a field of the record and not part of the supplier and
// hotel pair that finds it.
void FHotelmaster::BtnRep_Click() {
    pickFromList(QStringLiteral("SELECT UNAME,UID FROM USERS ORDER BY UNAME"),
                 core::padded("<User Name", 67) + u'|' + core::padded("<Id", 34) + u'|', 4500, 3350,
                 QStringLiteral("SelectUsers"));
}

void FHotelmaster::selRecords() {
    const qint64 party = core::tagText(txtSupp).toLongLong();
    const QString hotel = core::tagText(txtHotel);
    // An empty or non-numeric Tag converts to 0, so after the first of the two picks nothing is
    // loaded yet; the second pick brings the record.
    if (party == 0 || hotel.isEmpty())
        return;
    std::optional<SupplierHotel> row;
    std::optional<HotelListing> listing;
    platform::StoredCopy copy;
    // Everything is read into locals first, so a failure leaves the boxes and copy_ as they were.
    // The copy is taken before the row, so a change made between the two reads cannot slip into
    // the copy unseen.
    if (!core::runGuarded(this, [&] {
            copy = supplierHotelCopy(rt().voConData, party, hotel);
            row = loadSupplierHotel(rt().voConData, party, hotel);
            listing = loadHotelListing(rt().voConData, hotel);
        }))
        return;
    copy_ = row ? std::move(copy) : platform::StoredCopy();
    // No row for this pair yet: the inputs open for a new one and the old details go, while the
    // supplier and hotel stay. The rep is cleared separately because it is not among crBoxes_.
    if (!row) {
        openInputs(true);
        clearCrBoxes();
        txtRep->clear();
        txtRep->setProperty("Tag", QString());
    } else {
        // A stored row is shown closed; BtnEdit_Click() opens it for changes.
        openInputs(false);
        txtID->setText(QString::number(row->id));
        txtPerson->setText(row->contactPerson);
        txtNumber->setText(QString::number(row->contactNumber));
        txtDesc->setText(row->description);
        txtRep->setText(row->rep);
        txtRep->setProperty("Tag", QString::number(row->repId));
        txtComm->setText(row->commission.toString(2));
    }
    // Without a listing the boxes are emptied again, txtID included, so Edit finds nothing to work
    // on.
    if (!listing) {
        clearCrBoxes();
        return;
    }
    txtLoc->setText(listing->cityName);
    txtLoc->setProperty("Tag", QString::number(listing->cityCode));
    // A star value of 0 is shown as an empty box rather than as a rating.
    txtStar->setText(listing->star == 0 ? QString() : QString::number(listing->star));
    txtURL->setText(listing->url);
    txtImage->setText(listing->image);
    txtEmail->setText(listing->email);
}

void FHotelmaster::BtnAdd_Click() {
    // Forgets the row loaded before, so the new record is not tied to it.
    copy_ = {};
    clearCrBoxes();
    clearChoices();
    insert_ = true;
    edit_ = false;
    openInputs(true);
    txtSupp->setFocus();
}

void FHotelmaster::BtnEdit_Click() {
    // Edit needs an id from a loaded or just saved row; otherwise the inputs are closed and
    // neither flag changes.
    if (txtID->text().trimmed().isEmpty()) {
        openInputs(false);
        say(this, QStringLiteral("please find an item to edit!"));
        return;
    }
    insert_ = false;
    edit_ = true;
    openInputs(true);
    txtSupp->setFocus();
}

// Builds the row from the boxes, taking codes from Tags. An empty txtID converts to id 0. With
// neither flag set nothing is written and the inputs are just closed.
void FHotelmaster::BtnSave_Click() {
    SupplierHotel row;
    row.id = txtID->text().toLongLong();
    row.partyCode = core::tagText(txtSupp).toLongLong();
    row.supplierName = txtSupp->text();
    row.hotelId = core::tagText(txtHotel);
    row.contactPerson = txtPerson->text();
    row.contactNumber = core::numberIn(txtNumber).toLongLong();
    row.description = txtDesc->text();
    row.repId = core::tagText(txtRep).toLongLong();
    row.rep = txtRep->text();
    row.commission = platform::Money::parse(core::numberIn(txtComm));
    if (txtSupp->text().isEmpty() || txtHotel->text().isEmpty()) {
        // Only a pair named in both boxes is tested against those on file.
        row.partyCode = txtSupp->text().isEmpty() ? 0 : row.partyCode;
        if (txtHotel->text().isEmpty())
            row.hotelId.clear();
    }
    if (insert_ || edit_) {
        try {
            qint64 id = 0;
            // Only an edit writes over the row loaded; either way the window then holds the row
            // as written, under the supplier and hotel it was written with.
            if (!edit_)
                copy_ = {};
            // The id is set inside the first callback, so it is usable only after this returns.
            // The second callback uses the codes in row, not the boxes, so it describes the pair
            // that was written.
            platform::saveUnchanged(
                rt().voConData, copy_, [&] { id = saveSupplierHotel(rt().voConData, row, edit_); },
                [&] { return supplierHotelParts(row.partyCode, row.hotelId); });
            // Keeping the id lets Edit follow a new record directly, without picking it again.
            txtID->setText(QString::number(id));
            say(this,
                edit_ ? QStringLiteral("Record Updated.") : QStringLiteral("New Hotel Added."));
        } catch (const core::RecordRefused &refused) {
            say(this, refused.refusal().message);
            // Both failure paths leave before the flags change and the inputs close, so the
            // entries stay and can be corrected and saved again.
            return;
        } catch (const platform::UserError &e) {
            Messages::show(e.message(), core::programTitle(), Buttons::Ok, Icon::Critical, this);
            return;
        }
    }
    edit_ = false;
    insert_ = true;
    openInputs(false);
}

// Works in two steps: while adding or editing, the first press only clears the window and drops
// both flags; the next one asks whether to exit. A freshly opened window is in insert mode, so it
// also takes two presses.
void FHotelmaster::BtnCancel_Click() {
    if (!insert_ && !edit_) {
        if (Messages::yes(QStringLiteral("Do you want to exit this form?"), core::programTitle(),
                          this, Icon::Information))
            closeForm();
        return;
    }
    insert_ = false;
    edit_ = false;
    clearCrBoxes();
    clearChoices();
    openInputs(false);
}

void registerHotelRateMasterForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FHotelmaster"),
                                                [] { return new FHotelmaster(); });
}

} // namespace tarvik::travel::reference::forms
