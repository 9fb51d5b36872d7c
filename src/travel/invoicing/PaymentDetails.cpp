/*
 * Prepares what the payment details button shows for the chosen mode, and checks the bank frame
 * before it is accepted. Credit leaves the frame alone, card goes through the card store and its
 * dialog, and cash and bank return a FrameSetup for the window to apply. The check is the later
 * step: it takes the values typed into the bank fields and reports the first one that does not
 * hold.
 */
#include "travel/invoicing/PaymentDetails.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/lookups/CodeLookups.h"
#include "core/posting/NumberSeries.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;

FrameSetup PaymentDetails(const platform::Db &db, const core::YearContext &year, PaymentMode mode,
                          const QString &invoiceNoText, accounts::cashbank::ClassCredit &cards,
                          const CardCustomer &customer) {
    FrameSetup setup;
    switch (mode) {
    case PaymentMode::Credit:
        return setup;
    case PaymentMode::Card: {
        const qint64 stored = core::leadingWhole(invoiceNoText);
        if (stored > 0) {
            cards.fnFillCollection(db, stored, TravelInvoiceType);
            return setup;
        }
        accounts::cashbank::CardEntryDialog *dialog = cards.dialog();
        if (!dialog)
            return setup;
        // With three pending entries this calls SelectDetails(3), and the prefill in the other
        // branch is passed over so that it does not replace what the entry holds.
        if (cards.count() > 0) {
            cards.SelectDetails(cards.count());
        } else {
            dialog->setFieldText(u"txtInvoiceNo"_s,
                                 QString::number(core::PeekNextNumber(db, year, u"SALESVRNO"_s)));
            dialog->setFieldText(u"txtInvoiceType"_s, QString::number(TravelInvoiceType));
            dialog->setFieldText(u"txtPRTYCODE"_s, customer.partyCode);
            dialog->setFieldText(u"txtCustomer"_s, customer.name);
        }
        dialog->showModal();
        return setup;
    }
    case PaymentMode::Cash:
        setup.shown = true;
        setup.caption = u"Cash Details"_s;
        setup.focus = u"txtModeAmount"_s;
        return setup;
    case PaymentMode::Bank:
        // Of the listed modes only Bank leaves the switch, so what follows is bank setup.
        break;
    }
    setup.shown = true;
    setup.caption = u"Bank Details"_s;
    setup.bankFields = true;
    setup.focus = u"cmbPAYMTH"_s;
    setup.bankTag = core::GetFileSetting(db, u"OurBankNACCODE"_s);
    // The targets keep references to fields of setup, so they may be used only while setup is
    // alive.
    auto into = [](QString &field) {
        return core::LookupTarget::custom([&field](const QString &text) { field = text; },
                                          [&field](const QString &tag) { field = tag; });
    };
    // The lookup may write bankCode through its first target, but its return value is assigned
    // afterwards and is what remains.
    setup.bankCode = core::LookupNominal(db, u"NACCODE"_s, setup.bankTag, into(setup.bankCode),
                                         into(setup.bankName), into(setup.bankGroup), u"B"_s);
    return setup;
}

std::optional<FrameRefusal> checkFrameMode(PaymentMode mode, const BankFrameValues &v,
                                           qint64 chequesReceived) {
    if (mode != PaymentMode::Bank || v.method < 0)
        return std::nullopt;
    auto isDate = [](const QString &text) {
        return platform::dates::parseDisplay(text.trimmed()).isValid();
    };
    // Method 0 is the cheque. A higher number goes to the transfer checks further down, whose
    // refusals set showNotCheque.
    if (v.method == 0) {
        if (v.chequeNo.trimmed().isEmpty())
            return FrameRefusal{u"Cheque no should not be empty"_s, u"txtChqNo"_s};
        if (!isDate(v.chequeDate))
            return FrameRefusal{u"Invalid date"_s, u"dtpChkDate"_s};
        if (v.drawnBank.trimmed().isEmpty())
            return FrameRefusal{u"Drawn Bank  should not be empty"_s, u"txtDrnBank"_s};
        // Tested after the typed fields, and with an empty focus because no control of the frame
        // is named for it.
        if (chequesReceived == 0)
            return FrameRefusal{u"Cheque Received A/c not set for this bank"_s, {}};
        return std::nullopt;
    }
    if (!isDate(v.ncDate))
        return FrameRefusal{u"Invalid date"_s, u"dtpNCDate"_s, true};
    if (v.ncRef.trimmed().isEmpty())
        return FrameRefusal{u"Reference should not be empty"_s, u"txtNCRef"_s, true};
    return std::nullopt;
}

} // namespace tarvik::travel::invoicing
