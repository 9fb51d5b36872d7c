#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// What the supplier bill reads once per window session: the goods-received-not-invoiced (GRNI)
// account of the settings row, the input VAT account of each tax code, and the purchase account
// of each product it has met. The grids are rebuilt from these on every keystroke, never from a
// query.

struct NominalAccount {
    qint64 code = 0;
    QString name;
    qint64 group = 0;
};

struct TaxCode {
    qint64 taxNo = 0;
    QString name;
    platform::Money rate;
    NominalAccount inputVat; // TAXACCCODE_PUR, TAXACNAME_PUR
};

struct BillSettings {
    // No settings row: "Please set GRNI A/c"; an empty code or name: "Please set GRNI A/C". The
    // window still opens; no GRNI row is built without the account.
    std::optional<NominalAccount> grni;
    QString grniMessage;
    // The GRNI account as the ledger names it, when it has a user code there.
    std::optional<NominalAccount> grniLedger;
    std::map<qint64, TaxCode> taxCodes;
    // Products' purchase accounts (PMPURAC with its name); a product without one maps to none.
    std::map<qint64, std::optional<NominalAccount>> purchaseAccounts;

    static BillSettings read(const platform::Db &db);
    // Reads the purchase accounts of the products not met yet, in one statement.
    void learnProducts(const platform::Db &db, const std::vector<qint64> &productCodes);
    const NominalAccount *purchaseAccount(qint64 productCode) const;
};

} // namespace tarvik::travel::supplier
