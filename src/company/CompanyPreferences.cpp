/*
 * Loads and saves the settings behind the company preferences tabs: the company row QEL0000 on the
 * system connection, and the year rows QEL0001 and the settings row File on the company
 * connection. Load functions fill plain structs; copy functions keep the stored columns so that a
 * save can detect a change made meanwhile. The two saves that touch both databases run inside
 * inCompanyAndSystem and compare, write and reread their copies there. The remaining saves open no
 * transaction and compare nothing, which leaves both to their caller. Check functions report the
 * first failure, and the matching saves repeat them and throw.
 */
#include "company/CompanyPreferences.h"

#include "core/session/FieldFiles.h"
#include "core/session/ProgramTitle.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"

#include <optional>

namespace tarvik::company {

using platform::Db;
using platform::Row;
using platform::Transaction;

namespace {
// Filled once during static initialisation, so the checks below keep using the title familyTitle()
// returned at that moment.
const QString kMorvane = core::familyTitle();
} // namespace

namespace {
QStringList columnsOf(std::initializer_list<const char *> names) {
    QStringList out;
    for (const char *n : names)
        out << QString::fromLatin1(n);
    return out;
}
} // namespace

// Take these copies before loading the values for display. A change that falls between the two
// reads then makes the copy the older one and the save is refused; in the opposite order the
// change would be overwritten unnoticed. The numbers member stays default-constructed here,
// because it comes from sequenceNumbersCopy.
PreferencesCopy preferencesCopy(const Db &system, const Db &company, const QString &code) {
    using platform::StoredCopy;
    const platform::RowValues companyRow{{QStringLiteral("COCODE"), code}};
    const QString settings = QStringLiteral("File");
    PreferencesCopy c;
    c.details = StoredCopy::read(
        system, {{QStringLiteral("QEL0000"), companyRow,
                  columnsOf({"COCODE", "CHEAD", "CSTREET1", "CSTREET2", "CTOWN", "CCOUNTRY", "CPIN",
                             "CPHONE", "CFAX", "CEMAIL", "CWEB", "CVATNO", "CREGNO", "CDEFAULT",
                             "CDLNO1", "CDLNO2"})}});
    // The licence numbers CDLNO1 and CDLNO2 are in both the details and the flags copy because
    // both saves write them. A column added to one of these saves must also be added to the copy
    // it compares, or a concurrent change to it would go undetected.
    c.flags =
        StoredCopy::read(system, {{QStringLiteral("QEL0000"), companyRow,
                                   columnsOf({"COCODE", "CPRINT_TOFILE", "CIGNORE_VRNO", "CDLNO1",
                                              "CDLNO2", "AutoCode", "TICKETREG", "INVwAIRTAX"})}});
    // File is read with an empty key, as it is treated as a table of one row. Its columns are
    // split into three copies so that saving one tab does not make the copies of the others stale.
    c.bsp = StoredCopy::read(
        company,
        {{settings,
          {},
          columnsOf({"PRTYCODE", "PRTYNAME", "NACCODE", "NANAME", "BSPINACCODE", "BSPINANAME"})}});
    c.currency = StoredCopy::read(
        company, {{settings,
                   {},
                   columnsOf({"NetvatNACCODE", "NetvatNANAME", "GrniNACCODE", "GrniNANAME",
                              "ProfitCentre", "COMCID", "COMExRate", "Multicurrency"})}});
    c.bank = StoredCopy::read(
        company,
        {{settings, {}, columnsOf({"OurBankNACCODE", "OurBankNANAME", "BankPrintonInvoice"})}});
    return c;
}

// Keyed by year, so a change to another year's numbers does not count as a change here.
platform::StoredCopy sequenceNumbersCopy(const Db &company, const QString &yearId) {
    return platform::StoredCopy::read(
        company, {{QStringLiteral("QEL0001"),
                   {{QStringLiteral("YEARID"), yearId}},
                   columnsOf({"YEARID", "NRECTNO", "NPYMTNO", "NBNKRECTNO", "NBNKPYMTNO",
                              "SALESVRNO", "SALESREVRNO", "QUOTATIONNO", "PURCHASEORDERNO"})}});
}

// Fills both structs from a single read of the company row, so details and flags belong to the
// same state. When no row has this code, d and f are left exactly as the caller passed them.
bool loadCompany(const Db &system, const QString &code, CompanyDetails &d, CompanyFlags &f) {
    const auto r = system.row(QStringLiteral("SELECT * FROM QEL0000 WHERE COCODE = ?"), {code});
    if (!r)
        return false;
    d.name = r->text(QStringLiteral("CHEAD"));
    d.street1 = r->text(QStringLiteral("CSTREET1"));
    d.street2 = r->text(QStringLiteral("CSTREET2"));
    d.town = r->text(QStringLiteral("CTOWN"));
    d.country = r->text(QStringLiteral("CCOUNTRY"));
    d.pin = r->text(QStringLiteral("CPIN"));
    d.phone = r->text(QStringLiteral("CPHONE"));
    d.fax = r->text(QStringLiteral("CFAX"));
    d.email = r->text(QStringLiteral("CEMAIL"));
    d.web = r->text(QStringLiteral("CWEB"));
    d.vatNo = r->text(QStringLiteral("CVATNO"));
    d.regNo = r->text(QStringLiteral("CREGNO"));
    d.dlNo1 = r->text(QStringLiteral("CDLNO1"));
    d.dlNo2 = r->text(QStringLiteral("CDLNO2"));
    // The default mark is text, not a number: "T" with any surrounding blanks means default, and
    // whatever else is stored reads as not default.
    d.isDefault = r->text(QStringLiteral("CDEFAULT")).trimmed() == QLatin1String("T");
    // Stricter than the four flags below: a stored -1 reads as false here but as true there.
    // saveCompanyFlags writes 1 or 0, which both tests read back the same way.
    f.autoCode = r->integer(QStringLiteral("AutoCode")) == 1;
    f.ticketRegister = r->integer(QStringLiteral("TICKETREG")) != 0;
    f.invoiceWithAirTax = r->integer(QStringLiteral("INVwAIRTAX")) != 0;
    f.printToFile = r->integer(QStringLiteral("CPRINT_TOFILE")) != 0;
    f.ignoreVoucherNo = r->integer(QStringLiteral("CIGNORE_VRNO")) != 0;
    return true;
}

FileSettings loadFileSettings(const Db &company) {
    FileSettings s;
    const auto r = company.row(QStringLiteral("SELECT * FROM File"));
    // Without a settings row the caller gets the struct's defaults (zero codes, empty names, flags
    // off) and no sign that the row was absent.
    if (!r)
        return s;
    s.bspSupplierCode = r->integer(QStringLiteral("PRTYCODE"));
    s.bspSupplierName = r->text(QStringLiteral("PRTYNAME"));
    s.bspExpenseCode = r->integer(QStringLiteral("NACCODE"));
    s.bspExpenseName = r->text(QStringLiteral("NANAME"));
    s.bspIncomeCode = r->integer(QStringLiteral("BSPINACCODE"));
    s.bspIncomeName = r->text(QStringLiteral("BSPINANAME"));
    s.netVatCode = r->integer(QStringLiteral("NetvatNACCODE"));
    s.netVatName = r->text(QStringLiteral("NetvatNANAME"));
    s.grniCode = r->integer(QStringLiteral("GrniNACCODE"));
    s.grniName = r->text(QStringLiteral("GrniNANAME"));
    s.profitCentre = r->integer(QStringLiteral("ProfitCentre")) != 0;
    s.multiCurrency = r->integer(QStringLiteral("Multicurrency")) != 0;
    s.companyCurrency = r->text(QStringLiteral("COMCID"));
    // A NULL rate is shown as "0", the same value saveCurrencySettings stores for text that is not
    // a number.
    s.exchangeRate = r->isNull(QStringLiteral("COMExRate"))
                         ? QStringLiteral("0")
                         : QString::number(r->number(QStringLiteral("COMExRate")));
    s.ourBankCode = r->integer(QStringLiteral("OurBankNACCODE"));
    s.ourBankName = r->text(QStringLiteral("OurBankNANAME"));
    s.bankPrintOnInvoice = r->integer(QStringLiteral("BankPrintonInvoice")) != 0;
    return s;
}

std::optional<SequenceNumbers> loadSequenceNumbers(const Db &company, const QString &yearId) {
    const auto r = company.row(QStringLiteral("SELECT * FROM QEL0001 WHERE YEARID = ?"), {yearId});
    // An empty optional keeps a year without a row apart from a year whose numbers are all zero.
    if (!r)
        return std::nullopt;
    SequenceNumbers n;
    n.receipt = r->integer(QStringLiteral("NRECTNO"));
    n.payment = r->integer(QStringLiteral("NPYMTNO"));
    n.bankReceipt = r->integer(QStringLiteral("NBNKRECTNO"));
    n.bankPayment = r->integer(QStringLiteral("NBNKPYMTNO"));
    n.sales = r->integer(QStringLiteral("SALESVRNO"));
    n.salesOrder = r->integer(QStringLiteral("QUOTATIONNO"));
    n.salesReturn = r->integer(QStringLiteral("SALESREVRNO"));
    n.purchaseOrder = r->integer(QStringLiteral("PURCHASEORDERNO"));
    return n;
}

// An exception from work passes through before any commit is reached. Work must use the two
// connections it is handed rather than captured ones, since in the first case below both are the
// company connection.
void inCompanyAndSystem(const Db &company, const Db &system,
                        const std::function<void(const Db &, const Db &)> &work) {
    // The company connection can reach QEL0000 itself, so it is passed for both roles and a single
    // commit covers the company row and the year rows together.
    if (seesCompanyList(company)) {
        Transaction tx(company);
        work(company, company);
        tx.commit();
        return;
    }
    // Here the list and the company data are reached through separate connections, so each needs
    // its own transaction. Both are open before work starts, so a failure to begin either one
    // comes before anything is written.
    Transaction systemTx(system);
    Transaction companyTx(company);
    work(company, system);
    companyTx.commit();
    systemTx.commit();
}

// Tests run in a fixed order and the first failure is returned, with the name of the field it
// concerns. Blank text counts as missing because the name and country are trimmed first; an empty
// e-mail address passes.
std::optional<CompanyCheck> checkCompanyDetails(const CompanyDetails &d) {
    if (d.name.trimmed().isEmpty())
        return CompanyCheck{QStringLiteral("Please Specify the Company Name"),
                            QStringLiteral("txtComName"), kMorvane};
    if (d.country.trimmed().isEmpty())
        return CompanyCheck{QStringLiteral("Please Specify the txtCountry"),
                            QStringLiteral("txtCountry"), kMorvane};
    if (!isAcceptableEmail(d.email))
        return CompanyCheck{QStringLiteral("Invalid E-mail Id"), QStringLiteral("txtEmail"),
                            kMorvane};
    return std::nullopt;
}

void saveCompanyDetails(const Db &company, const Db &system, const QString &code,
                        const CompanyDetails &d, PreferencesCopy &loaded) {
    // Repeated here so that a caller that skipped the check cannot store an empty name. It throws
    // before a transaction is opened.
    if (auto failed = checkCompanyDetails(d))
        throw platform::UserError(failed->message);
    // These twelve values are bound by position in both UPDATE statements below, so their order
    // must match the column order of each. The company row's statement appends four more: default
    // mark, two licence numbers and the code.
    const QVariantList address{d.name.trimmed(),  d.street1.trimmed(), d.street2.trimmed(),
                               d.town.trimmed(),  d.country.trimmed(), d.pin.trimmed(),
                               d.phone.trimmed(), d.fax.trimmed(),     d.email.trimmed(),
                               d.web.trimmed(),   d.vatNo.trimmed(),   d.regNo.trimmed()};
    inCompanyAndSystem(company, system, [&](const Db &co, const Db &sys) {
        // Has to come before the first write: the statements below change the very columns being
        // compared, and a refusal here must leave both databases untouched.
        loaded.details.checkUnchanged(sys);
        // Clears the mark on the other companies first, so that at most this one carries it.
        // Saving with the mark off changes no other row, which can leave no company marked as
        // default.
        if (d.isDefault)
            sys.exec(QStringLiteral("UPDATE QEL0000 SET CDEFAULT = 'F' WHERE COCODE <> ?"), {code});
        sys.exec(QStringLiteral("UPDATE QEL0000 SET CHEAD = ?, CSTREET1 = ?, CSTREET2 = ?, "
                                "CTOWN = ?, CCOUNTRY = ?, CPIN = ?, CPHONE = ?, CFAX = ?, "
                                "CEMAIL = ?, CWEB = ?, CVATNO = ?, CREGNO = ?, CDEFAULT = ?, "
                                "CDLNO1 = ?, CDLNO2 = ? WHERE COCODE = ?"),
                 address + QVariantList{d.isDefault ? QStringLiteral("T") : QStringLiteral("F"),
                                        d.dlNo1.trimmed(), d.dlNo2.trimmed(), code});
        // No WHERE clause, so the new address goes into every year row. The first street line is
        // called CSTREET here but CSTREET1 in the company row.
        co.exec(
            QStringLiteral("UPDATE QEL0001 SET CHEAD = ?, CSTREET = ?, CSTREET2 = ?, CTOWN = ?, "
                           "CCOUNTRY = ?, CPIN = ?, CPHONE = ?, CFAX = ?, CEMAIL = ?, "
                           "CWEB = ?, CVATNO = ?, CREGNO = ?"),
            address);
        // Rereads inside the transaction, so the copy holds what was just written. Without it, a
        // second save from the same window would take its own first save for somebody else's
        // change.
        loaded.details.reread(sys);
    });
}

// Works in two stages: the zero tests need no database and come first, then each number is looked
// up in the year's own tables. The order of the arrays decides which message the user sees when
// several numbers fail.
std::optional<CompanyCheck> checkSequenceNumbers(const Db &company, const QString &yearId,
                                                 const SequenceNumbers &n) {
    struct Zero {
        qint64 value;
        const char *message;
        const char *field;
    };
    const Zero zeros[] = {
        {n.receipt, "Please specify Receipt voucher No", "txtReceiptNo"},
        {n.bankReceipt, "Please specify Bank Receipt voucher No", "txtBankReceiptNo"},
        {n.bankPayment, "Please specify Bank Payment voucher No", "txtBankPaymentNo"},
        {n.payment, "Please specify Payment voucher No", "txtPaymentNo"},
        {n.sales, "Please specify Sales voucher No", "txtSalesNo"},
        {n.salesReturn, "Please specify Sales Return voucher No", "txtSalesReturnNo"},
        {n.purchaseOrder, "Please specify Purchase Order voucher No", "txtPurchaseOrderNo"},
    };
    for (const Zero &z : zeros)
        if (z.value == 0)
            return CompanyCheck{QString::fromLatin1(z.message), QString::fromLatin1(z.field),
                                kMorvane};

    using platform::dialect::yearTable;
    // Voucher lines are kept in one table per year, so a number used in another year does not
    // block it in this one.
    const QString lines = yearTable(QStringLiteral("QEL0013_"), yearId);
    struct Voucher {
        qint64 value;
        int type;
        const char *message;
        const char *field;
    };
    // The four voucher kinds share one table and are told apart by VRTYPE: receipt 1, payment 2,
    // bank receipt 3, bank payment 4. Receipt 50 is therefore still free when only a payment 50
    // exists.
    const Voucher vouchers[] = {
        {n.receipt, 1, "Please specify Another Receipt voucher No", "txtReceiptNo"},
        {n.bankReceipt, 3, "Please specify Another Bank Receipt voucher No", "txtBankReceiptNo"},
        {n.bankPayment, 4, "Please specify Another Bank Payment voucher No", "txtBankPaymentNo"},
        {n.payment, 2, "Please specify Another Payment voucher No", "txtPaymentNo"},
    };
    for (const Voucher &v : vouchers)
        if (company.row(
                QStringLiteral("SELECT VRNO FROM %1 WHERE VRNO = ? AND VRTYPE = ?").arg(lines),
                {v.value, v.type}))
            return CompanyCheck{QString::fromLatin1(v.message), QString::fromLatin1(v.field),
                                kMorvane};

    struct Document {
        qint64 value;
        const char *base;
        const char *message;
        const char *field;
    };
    // Unlike vouchers, each document kind has a year table of its own, so the table name takes the
    // place of a type column.
    const Document documents[] = {
        {n.sales, "QEL0008SA_", "Please specify Another Sales voucher No", "txtSalesNo"},
        {n.salesReturn, "QEL0008SR_", "Please specify Another Sales Return voucher No",
         "txtSalesReturnNo"},
        {n.salesOrder, "QEL0008QT_", "Please specify Another Sales Order voucher No",
         "txtSalesOrderNo"},
        {n.purchaseOrder, "QEL0008PO_", "Please specify Another Purchase Order voucher No",
         "txtPurchaseOrderNo"},
    };
    // BNO is compared as text, hence the conversion: 125 is looked up as "125", and a stored
    // "0125" would not match it. The table name is built from the fixed bases above; only the
    // number is bound.
    for (const Document &d : documents)
        if (company.row(QStringLiteral("SELECT BNO FROM %1 WHERE BNO = ?")
                            .arg(yearTable(QString::fromLatin1(d.base), yearId)),
                        {QString::number(d.value)}))
            return CompanyCheck{QString::fromLatin1(d.message), QString::fromLatin1(d.field),
                                kMorvane};
    return std::nullopt;
}

// Checks again, then updates the row of this year alone. When no row has that YEARID, the UPDATE
// matches nothing and no error is raised here.
void saveSequenceNumbers(const Db &company, const QString &yearId, const SequenceNumbers &n) {
    if (auto failed = checkSequenceNumbers(company, yearId, n))
        throw platform::UserError(failed->message);
    // Values are bound by position. The column order is not the field order of SequenceNumbers:
    // payment comes before bank receipt, and sales return before sales order.
    company.exec(QStringLiteral("UPDATE QEL0001 SET NRECTNO = ?, NPYMTNO = ?, NBNKRECTNO = ?, "
                                "NBNKPYMTNO = ?, SALESVRNO = ?, SALESREVRNO = ?, QUOTATIONNO = ?, "
                                "PURCHASEORDERNO = ? WHERE YEARID = ?"),
                 {n.receipt, n.payment, n.bankReceipt, n.bankPayment, n.sales, n.salesReturn,
                  n.salesOrder, n.purchaseOrder, yearId});
}

// The licence numbers are separate parameters because they belong to CompanyDetails, not to
// CompanyFlags, although this tab stores them too.
void saveCompanyFlags(const Db &system, const QString &code, const CompanyFlags &f,
                      const QString &dlNo1, const QString &dlNo2) {
    system.exec(
        QStringLiteral("UPDATE QEL0000 SET CPRINT_TOFILE = ?, CIGNORE_VRNO = ?, CDLNO1 = ?, "
                       "CDLNO2 = ?, AutoCode = ?, TICKETREG = ?, INVwAIRTAX = ? WHERE "
                       "COCODE = ?"),
        {int(f.printToFile), int(f.ignoreVoucherNo), dlNo1.trimmed(), dlNo2.trimmed(),
         int(f.autoCode), int(f.ticketRegister), int(f.invoiceWithAirTax), code});
}

// Has no WHERE clause and relies on File holding one row. Codes are stored beside the names, so
// the caller must pass pairs that belong together.
void saveBspSettings(const Db &company, const FileSettings &s) {
    company.exec(QStringLiteral("UPDATE File SET PRTYCODE = ?, PRTYNAME = ?, NACCODE = ?, "
                                "NANAME = ?, BSPINACCODE = ?, BSPINANAME = ?"),
                 {s.bspSupplierCode, s.bspSupplierName.trimmed(), s.bspExpenseCode,
                  s.bspExpenseName.trimmed(), s.bspIncomeCode, s.bspIncomeName.trimmed()});
}

void saveOptionalSettings(const Db &company, const Db &system, const QString &code,
                          const CompanyFlags &flags, const QString &dlNo1, const QString &dlNo2,
                          const FileSettings &s, PreferencesCopy &loaded) {
    inCompanyAndSystem(company, system, [&](const Db &co, const Db &sys) {
        // Both comparisons stand before the first write, so a stale BSP column also keeps the
        // flags from being written.
        loaded.flags.checkUnchanged(sys);
        loaded.bsp.checkUnchanged(co);
        saveCompanyFlags(sys, code, flags, dlNo1, dlNo2);
        saveBspSettings(co, s);
        // Refreshes the two copies this save compared, so the window can save the same tab again.
        loaded.flags.reread(sys);
        loaded.bsp.reread(co);
    });
}

void saveCurrencySettings(const Db &company, const FileSettings &s) {
    bool ok = false;
    const double rate = s.exchangeRate.trimmed().toDouble(&ok);
    company.exec(QStringLiteral("UPDATE File SET NetvatNACCODE = ?, NetvatNANAME = ?, "
                                "GrniNACCODE = ?, GrniNANAME = ?, ProfitCentre = ?, COMCID = ?, "
                                "COMExRate = ?, Multicurrency = ?"),
                 {s.netVatCode, s.netVatName.trimmed(), s.grniCode, s.grniName.trimmed(),
                  int(s.profitCentre), s.companyCurrency.trimmed(), ok ? rate : 0.0,
                  int(s.multiCurrency)});
}

void saveBankSettings(const Db &company, const FileSettings &s) {
    company.exec(QStringLiteral("UPDATE File SET OurBankNACCODE = ?, OurBankNANAME = ?, "
                                "BankPrintonInvoice = ?"),
                 {s.ourBankCode, s.ourBankName.trimmed(), int(s.bankPrintOnInvoice)});
}

// Reads the chosen files first and writes them with one UPDATE, so an unreadable file stops the
// save before any picture column has changed.
void savePictures(const Db &company, const CompanyPictures &p) {
    struct Picture {
        // A reference into the caller's CompanyPictures, valid only while this call runs.
        const QString &path;
        const char *column;
    };
    const Picture pictures[] = {{p.logo, "Logo"},
                                {p.invoiceFooter, "InvoiceFooter"},
                                {p.protectedLogo, "InvSym1"},
                                {p.iataLogo, "InvSym2"}};
    QStringList sets;
    QVariantList values;
    for (const Picture &pic : pictures) {
        // An unchosen picture is left out of the SET list altogether, which is what keeps the
        // stored one; binding an empty value would erase it.
        if (pic.path.isEmpty())
            continue;
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(pic.column));
        values << core::FileToField(pic.path, core::FieldKind::LongBinary, 16384);
    }
    // With no picture chosen the statement would have an empty SET list, which is not valid SQL.
    if (sets.isEmpty())
        return;
    // The column names come from the fixed array above, and sets and values grow together, so the
    // placeholders and the bound values stay in step.
    company.exec(QStringLiteral("UPDATE QEL0001 SET ") + sets.join(QStringLiteral(", ")), values);
}

} // namespace tarvik::company
