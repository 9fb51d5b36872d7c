#pragma once

#include "accounts/cashbank/ClassCredit.h"

#include "platform/Money.h"

#include <QMap>

namespace tarvik::test {

// The card entry dialog as the card store sees it: its fields as plain texts and how often it
// was shown.
class CardDialogStandIn : public accounts::cashbank::CardEntryDialog {
public:
    QString fieldText(const QString &control) const override { return fields.value(control); }
    void setFieldText(const QString &control, const QString &text) override {
        fields[control] = text;
    }
    void showModal() override { ++shown; }

    // The dialog filled for a Visa payment of `amount` plus `commission` on 1 June through
    // processor PDQ1 (card number `cardNo`) by `party`, for a document of type `vrtype`.
    void fill(qint64 cardNo, qint64 party, const QString &customer, const QString &amount,
              const QString &commission, const QString &posting, const QString &vrtype) {
        const auto money = [](const QString &t) { return platform::Money::parse(t); };
        fields = {{"txtCardName", "PDQ1"},
                  {"txtCardNo", QString::number(cardNo)},
                  {"txtDate", "01/Jun/2026"},
                  {"txtPRTYCODE", QString::number(party)},
                  {"txtCustomer", customer},
                  {"txtCardType", "Visa"},
                  {"txtCardId", "1"},
                  {"txtCardNumber", "4111 1111 1111 1234"},
                  {"txtValidFrom", "01/Mar/2025"},
                  {"txtValidTo", "01/Mar/2029"},
                  {"txtSecurityCode", "737"},
                  {"txtAmount", amount},
                  {"txtCommission", commission},
                  {"txtTotal", (money(amount) + money(commission)).toString(2)},
                  {"txtAuthCode", "A'1"},
                  {"txtInvoiceNo", "0"},
                  {"txtInvoiceType", vrtype},
                  {"txtPosting", posting}};
    }

    QMap<QString, QString> fields;
    int shown = 0;
};

} // namespace tarvik::test
