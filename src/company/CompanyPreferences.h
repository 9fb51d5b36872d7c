#pragma once

#include "company/CompanyStore.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <functional>
#include <optional>

namespace tarvik::company {

// The "Company Details" tab: the company row's name and address, copied into every year row.
struct CompanyDetails {
    QString name, street1, street2, town, country, pin, phone, fax, email, web, vatNo, regNo;
    QString dlNo1, dlNo2;
    bool isDefault = false;
};

// The flags of the "Optional Settings" (BSP and print) tab, kept in the company row.
struct CompanyFlags {
    bool autoCode = false;
    bool ticketRegister = false;
    bool invoiceWithAirTax = false;
    bool printToFile = false;
    bool ignoreVoucherNo = false;
};

// The next numbers of the "Parameters" tab, kept in the open year's row.
struct SequenceNumbers {
    qint64 receipt = 0;       // NRECTNO
    qint64 bankReceipt = 0;   // NBNKRECTNO
    qint64 payment = 0;       // NPYMTNO
    qint64 bankPayment = 0;   // NBNKPYMTNO
    qint64 sales = 0;         // SALESVRNO
    qint64 salesOrder = 0;    // QUOTATIONNO
    qint64 salesReturn = 0;   // SALESREVRNO
    qint64 purchaseOrder = 0; // PURCHASEORDERNO
};

// The settings row File: BSP, currency and account, and bank columns.
struct FileSettings {
    qint64 bspSupplierCode = 0;
    QString bspSupplierName;
    qint64 bspExpenseCode = 0;
    QString bspExpenseName;
    qint64 bspIncomeCode = 0;
    QString bspIncomeName;
    qint64 netVatCode = 0;
    QString netVatName;
    qint64 grniCode = 0;
    QString grniName;
    bool profitCentre = false;
    bool multiCurrency = false;
    QString companyCurrency;
    QString exchangeRate; // as stored, decimal text
    qint64 ourBankCode = 0;
    QString ourBankName;
    bool bankPrintOnInvoice = false;
};

// The chosen picture files (empty = keep the stored picture).
struct CompanyPictures {
    QString logo, invoiceFooter, protectedLogo, iataLogo;
};

// The stored values each tab shows, read before them: a tab's save writes only while they are
// as they were loaded (StoredCopy).
struct PreferencesCopy {
    platform::StoredCopy details;             // the company row's name, address and licence numbers
    platform::StoredCopy flags;               // the company row's flags and licence numbers
    platform::StoredCopy bsp, currency, bank; // the settings row File, each tab's columns
    platform::StoredCopy numbers;             // the year row's numbers ("Parameters")
};
// Everything but the numbers, read when the window fills.
PreferencesCopy preferencesCopy(const platform::Db &system, const platform::Db &company,
                                const QString &code);
// The year row's numbers, read when the "Parameters" tab fills.
platform::StoredCopy sequenceNumbersCopy(const platform::Db &company, const QString &yearId);

// Reads the company row (details and flags); false when the company has no row.
bool loadCompany(const platform::Db &system, const QString &code, CompanyDetails &details,
                 CompanyFlags &flags);
FileSettings loadFileSettings(const platform::Db &company);
// The numbers of the year's row; nothing when the year has no row.
std::optional<SequenceNumbers> loadSequenceNumbers(const platform::Db &company,
                                                   const QString &yearId);

// Runs `work` on the company connection and the system connection as one unit: one transaction
// when the company connection sees the company list, else the company's transaction committed
// first and the system's right after.
void inCompanyAndSystem(
    const platform::Db &company, const platform::Db &system,
    const std::function<void(const platform::Db &company, const platform::Db &system)> &work);

// The checks of the "Company Details" tab; nothing when they pass.
std::optional<CompanyCheck> checkCompanyDetails(const CompanyDetails &details);
// Writes the company row and every year row; the default mark moves to this company when set.
// Refused (StaleCopyError), writing nothing, when the details changed since `loaded.details`.
void saveCompanyDetails(const platform::Db &company, const platform::Db &system,
                        const QString &code, const CompanyDetails &details,
                        PreferencesCopy &loaded);

// The checks of the "Parameters" tab in their order (zero numbers, then numbers in use in the
// year); nothing when they pass.
std::optional<CompanyCheck> checkSequenceNumbers(const platform::Db &company, const QString &yearId,
                                                 const SequenceNumbers &numbers);
// Writes the eight numbers into the year's row only.
void saveSequenceNumbers(const platform::Db &company, const QString &yearId,
                         const SequenceNumbers &numbers);

// The company row's flags and licence numbers.
void saveCompanyFlags(const platform::Db &system, const QString &code, const CompanyFlags &flags,
                      const QString &dlNo1, const QString &dlNo2);
// The settings row's BSP columns.
void saveBspSettings(const platform::Db &company, const FileSettings &s);
// The "Optional Settings" (BSP and print) tab: the company row's flags and the settings row's BSP
// columns as one unit, refused (StaleCopyError) when either changed since `loaded`.
void saveOptionalSettings(const platform::Db &company, const platform::Db &system,
                          const QString &code, const CompanyFlags &flags, const QString &dlNo1,
                          const QString &dlNo2, const FileSettings &s, PreferencesCopy &loaded);
// The settings row's currency and account columns.
void saveCurrencySettings(const platform::Db &company, const FileSettings &s);
// The settings row's bank columns.
void saveBankSettings(const platform::Db &company, const FileSettings &s);
// Reads each chosen picture (up to 16384 bytes) into every year row; throws UserError for a
// file that cannot be read, before anything is written.
void savePictures(const platform::Db &company, const CompanyPictures &pictures);

} // namespace tarvik::company
