#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::sales {

// The service documents: invoice (16, posted), order or quotation (17) and proforma (18), each a
// header and narrative lines known by VRNO and VRTYPE (TRANID holds the same number).
//
//   auto rows = ...;                                     // the grid: Details, Price, VAT texts
//   ServiceTotals t = serviceTotals(rows);               // what the summary labels show
//   if (auto r = checkServiceDocument(record)) ...       // the Save checks, first refusal as data
//   QString no = saveServiceDocument(db, year, record, saver);  // number drawn, one transaction
//
// A changed invoice is taken back whole (UnpostDocument by VRTYPE 16 and its number, never by
// TRANID, which another voucher's may equal) and written again under its number.

enum class ServiceKind { Invoice = 16, Order = 17, Proforma = 18 };

struct ServiceKindInfo {
    ServiceKind kind;
    const char *item;    // the type box's text
    const char *counter; // the number series
    const char *header;  // per-year base names
    const char *lines;
    const char *heading;     // lblHeadName
    const char *numberLabel; // the number box's label
    bool orderBoxShown;
};

const ServiceKindInfo &serviceKindInfo(ServiceKind kind);
std::optional<ServiceKind> serviceKind(int vrType);
// The type box's item at `index` (0 Invoice, 1 Quota, 2 Proforma); none for any other.
std::optional<ServiceKind> serviceKindAt(int index);

// One grid row as shown: Details, Price and VAT texts.
struct ServiceGridRow {
    QString details;
    QString price;
    QString vat;
    friend bool operator==(const ServiceGridRow &, const ServiceGridRow &) = default;
};

// One stored line: the narration pieces of its rows joined with "|", its VAT and price.
struct ServiceLine {
    QString narration;
    platform::Money tax;
    platform::Money amount;
    friend bool operator==(const ServiceLine &, const ServiceLine &) = default;
};

inline constexpr QChar NarrationSeparator = u'|';

// Rows into lines: rows without Details are skipped (their price still counts in the totals);
// each priced row closes a line with the Details gathered since the last one. Text rows after the
// last priced row make no line. `trimmed`: the narration is trimmed (orders and proformas).
std::vector<ServiceLine> packServiceLines(const std::vector<ServiceGridRow> &rows, bool trimmed);
// Lines into rows: each narration piece its own row, the last one with the price and VAT "0.00".
std::vector<ServiceGridRow> unpackServiceLines(const std::vector<ServiceLine> &lines);

struct ServiceTotals {
    platform::Money net;
    platform::Money vat;
    platform::Money grand() const { return net + vat; }
};
// Over every row, whatever its Details.
ServiceTotals serviceTotals(const std::vector<ServiceGridRow> &rows);

// The VAT code of service lines: the first code (by TAXNO) whose TAXTYPE is 1.
struct ServiceTaxCode {
    qint64 taxNo = 0;
    platform::Money rate;
    qint64 vatAccount = 0; // TAXACCCODE: where the invoices' VAT is posted
};
std::optional<ServiceTaxCode> serviceTaxCode(const platform::Db &db);
// A line's VAT: price x rate / 100, to the cent.
platform::Money serviceLineVat(platform::Money price, platform::Money rate);

struct ServiceRecord {
    std::optional<ServiceKind> kind; // none: no type chosen
    // The loaded document, while one is open.
    bool editing = false;
    QString loadedNo;
    qint64 loadedParty = 0;

    QDate date;
    QString reference;
    QString orderNo;
    qint64 customer = 0;
    QString customerName, address1, address2, address3;
    qint64 serviceAccount = 0;
    int mode = 0; // 0 cash, 1 credit
    std::vector<ServiceGridRow> rows;
};

// A Save check that failed: the message, the control that takes the focus and the page shown
// (-1: the page stays).
struct ServiceRefusal {
    QString message;
    QString focus;
    int page = -1;
    friend bool operator==(const ServiceRefusal &, const ServiceRefusal &) = default;
};

// The Save checks in order: customer of a credit document, type, service account of an invoice,
// a grand total other than 0.
std::optional<ServiceRefusal> checkServiceDocument(const ServiceRecord &record);

struct ServiceHeader {
    QString number;
    QDate date;
    QString reference, orderNo;
    qint64 customer = 0;
    QString customerName, address1, address2, address3;
    qint64 serviceAccount = 0;
    QString serviceAccountName; // "" when the account is gone
    int mode = 0;
    platform::Money net, vat;
};

struct ServiceDocument {
    ServiceHeader header;
    std::vector<ServiceLine> lines;
};

// The document of that number (compared trimmed) and type; none without its header.
std::optional<ServiceDocument> loadServiceDocument(const platform::Db &db,
                                                   const core::YearContext &year, ServiceKind kind,
                                                   const QString &number);

// Whether a header of that number and type is stored.
bool serviceDocumentExists(const platform::Db &db, const core::YearContext &year, ServiceKind kind,
                           const QString &number);

struct ServiceSaver {
    qint64 uid = 0;
};

// A new document draws its number first; then one transaction writes it (a changed one: the
// stored version taken back and removed, then written again under the loaded number). Returns
// the number.
QString saveServiceDocument(const platform::Db &db, const core::YearContext &year,
                            const ServiceRecord &record, const ServiceSaver &saver);

// Deletes the document of that number and type with everything its save wrote, in one
// transaction; false when it is not stored.
bool deleteServiceDocument(const platform::Db &db, const core::YearContext &year, ServiceKind kind,
                           const QString &number);

} // namespace tarvik::trading::sales
