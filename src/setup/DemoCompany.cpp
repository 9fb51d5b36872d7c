/*
 * Fills the demo company with linked master records: accounts first, then the card processor, tax
 * codes, products, supplier and settings that carry those accounts' codes. addDemoDay holds the
 * order and passes each returned code on to the next step, while DemoWriter builds the single
 * records. Accounts, tax codes, groups, products and the supplier are put to their store's check
 * before they are saved, and a refusal is thrown as a UserError. Tax and product codes come from
 * counters, so the numbers handed out are compared with those the travel windows expect. The
 * reservation folders are made on disk and their paths stored in the File table.
 */
#include "setup/DemoCompany.h"

#include "accounts/cashbank/CardMasters.h"
#include "accounts/masters/NominalAccounts.h"
#include "accounts/masters/PartyStore.h"
#include "accounts/masters/TaxCodes.h"
#include "company/CompanyPreferences.h"
#include "core/posting/NumberSeries.h"
#include "platform/Errors.h"
#include "trading/stock/ProductGroupStore.h"
#include "trading/stock/ProductStore.h"
#include "travel/reference/Airlines.h"
#include "travel/reference/CityCodes.h"

#include <QDir>

namespace tarvik::setup {

using platform::Db;
using platform::UserError;

namespace {

namespace masters = accounts::masters;
namespace stock = trading::stock;

// What later records need of a saved account: the number addNominalAccount returned, not the user
// code text such as "4000", and the name stored beside that number in tax codes, products and
// settings.
struct Account {
    qint64 code = 0;
    QString name;
};

// The account groups of the seed the demo's accounts go under.
constexpr int PurchaseGroup = 10, ExpenseGroup = 12, SalesGroup = 13, IncomeGroup = 15,
              CurrentAssets = 1, CurrentLiabilities = 2, SupplierGroup = 16;

// Keeps no record of what it has written: each method returns the new code where a later step
// needs one, and the caller passes it on.
class DemoWriter {
public:
    DemoWriter(const Db &db, const core::YearContext &year, const DemoDayContext &c)
        : db_(db), year_(year), c_(c) {}

    // Codes of their own, clear of the seeded accounts and of the bank's 200 and 201.
    Account account(const char *userCode, const char *name, int group, bool balanceSheet) {
        masters::NominalEntry e;
        e.code = QString::fromLatin1(userCode);
        e.name = QString::fromLatin1(name);
        e.groupCode = QString::number(group);
        // addDemoDay passes true for the asset and liability groups and false for sales,
        // purchases, income and expenses; the flag is not derived from the group, so the two must
        // be kept in step by hand.
        e.balanceSheet = balanceSheet;
        if (auto refusal = masters::checkNominalAccount(db_, e))
            throw UserError(refusal->message);
        return {masters::addNominalAccount(db_, year_, e, c_.uid, c_.today), e.name};
    }

    // The number comes from a counter, not from the caller, so the order of the calls decides
    // which code gets 1 and which gets 2.
    qint64 taxCode(const char *name, int typeIndex, int rate, const Account &output,
                   const Account &input, const Account &sales, const Account &purchase) {
        masters::TaxEntry e;
        e.name = QString::fromLatin1(name);
        e.typeIndex = typeIndex;
        e.rate = platform::Money::fromWhole(rate);
        // The enumerator itself is the index into the entry's accounts, so a slot is chosen by its
        // meaning and not by its position.
        const auto put = [&e](masters::TaxAccount which, const Account &a) {
            e.accounts[size_t(which)] = {a.code, a.name};
        };
        // Four accounts fill six slots: returns go to the same account as the sales or purchases
        // they reverse, so a sale and its return net off in one place.
        put(masters::SalesTax, output);
        put(masters::Sales, sales);
        put(masters::SalesReturn, sales);
        put(masters::PurchaseTax, input);
        put(masters::Purchase, purchase);
        put(masters::PurchaseReturn, purchase);
        if (auto refusal = masters::checkTaxCode(e))
            throw UserError(refusal->message);
        return masters::saveTaxCode(db_, year_, e, c_.uid, c_.today);
    }

    // The returned code is what a product takes as its groupCode, so a group has to be saved
    // before its products.
    qint64 group(const char *title) {
        stock::ProductGroup g;
        g.title = QString::fromLatin1(title);
        if (auto refusal = stock::checkGroup(db_, g))
            throw UserError(refusal->message);
        return stock::saveGroup(db_, year_, g, c_.uid, c_.today);
    }

    // A product under the next code of the counter; gives its code.
    qint64 product(const QString &userCode, const QString &name, qint64 group, int itemType,
                   qint64 taxNo, const Account &sales, const Account &purchase,
                   const Account &commission) {
        stock::ProductRecord p;
        p.userCode = userCode;
        p.name = name;
        p.groupCode = group;
        p.baseUnit = QStringLiteral("Nos");
        p.taxNo = taxNo;
        // The tax code must be saved before any product that names it: its rate is read back from
        // the database and used directly. With the zero code the product gets rate 0.
        p.taxRate = *stock::taxRateOf(db_, taxNo);
        p.salesAccount = sales.code;
        p.salesAccountName = sales.name;
        p.purchaseAccount = purchase.code;
        p.purchaseAccountName = purchase.name;
        p.commissionAccount = commission.code;
        p.commissionAccountName = commission.name;
        p.itemType = itemType;
        // The product's one unit is its base unit, so the quantity it holds is 1.
        p.units.push_back(
            {p.baseUnit, platform::Quantity::parse(QStringLiteral("1")), {}, {}, {}, {}});
        if (auto refusal = stock::checkRecordProduct(db_, p))
            throw UserError(refusal->message);
        return stock::saveProduct(db_, year_, p, {c_.uid, c_.today});
    }

    // The returned code goes into the settings as bspSupplierCode. The name is spelled out again
    // there, so a change here has to be made in addDemoDay as well.
    qint64 bspSupplier() {
        masters::PartyEntry e;
        e.kind = masters::PartyKind::Supplier;
        e.code = QStringLiteral("BSP");
        e.name = QStringLiteral("BSP United Kingdom");
        e.groupCode = QString::number(SupplierGroup);
        e.business.city = QStringLiteral("London");
        e.supplier.selfBilling = QStringLiteral("Yes");
        if (auto refusal = masters::checkParty(db_, e, std::nullopt))
            throw UserError(refusal->message);
        return masters::addParty(db_, year_, e, c_.uid, c_.today);
    }

    // A card processor that takes Visa without a charge, its receipts on a clearing account.
    void cardProcessor(const Account &clearing, const Account &charges) {
        namespace cashbank = accounts::cashbank;
        // Saved first because the processor's card line below refers to the card type by the
        // number returned here.
        const qint64 visa = cashbank::saveCardType(db_, {0, QStringLiteral("Visa")});
        cashbank::CardProcessor p;
        p.pdId = QStringLiteral("Card Processor");
        // The processor's entry takes account numbers as text, unlike a product, which takes the
        // number itself.
        p.naccodeAc = QString::number(clearing.code);
        p.naccodeAcName = clearing.name;
        p.naccodeCom = QString::number(charges.code);
        p.naccodeComName = charges.name;
        p.cards.push_back({visa, QStringLiteral("Visa"), {}, {}, QStringLiteral("0"), {}, {}});
        if (auto refusal = cashbank::checkCardProcessor(db_, p))
            throw UserError(refusal->message);
        cashbank::saveCardProcessor(db_, p);
    }

    // The check sees the record alone, without the database, before anything is written.
    void airline(const char *code, const char *name, const char *country) {
        const travel::reference::Airline a{QString::fromLatin1(code), QString::fromLatin1(name),
                                           QString::fromLatin1(country)};
        if (auto refusal = travel::reference::checkAirline(a))
            throw UserError(refusal->message);
        travel::reference::saveAirline(db_, a, std::nullopt);
    }

    void city(const char *code, const char *name, const char *country, const char *region) {
        travel::reference::City c;
        // Code and name each fill two fields, so both members of a pair hold the same text, "LON"
        // and "LON" for London.
        c.cityId = c.cityId1 = QString::fromLatin1(code);
        c.name = c.name1 = QString::fromLatin1(name);
        c.country = QString::fromLatin1(country);
        c.regionName = QString::fromLatin1(region);
        if (auto refusal = travel::reference::checkCity(c))
            throw UserError(refusal->message);
        travel::reference::saveCity(db_, c, std::nullopt);
    }

    // Sets the product counter so that the next saved product takes this number:
    // nextProductCode(18) followed by product() is expected to give 18. The setting is not limited
    // to one product, so later ones count on from there.
    void nextProductCode(qint64 next) {
        core::SetNextNumbers(db_, year_, {{QStringLiteral("PMNO"), next}});
    }

private:
    // References, not copies: the database, year and context given to the constructor must outlive
    // the writer, as addDemoDay's own parameters do.
    const Db &db_;
    const core::YearContext &year_;
    const DemoDayContext &c_;
};

// The upload and done folders of each reservation system, by the settings' column names.
void addUploadFolders(const Db &company, const QString &programFolder) {
    // The first text is the folder's name on disk; the other two are columns of File, which are
    // spliced into the statement and must stay plain column names.
    struct Folders {
        const char *system, *upload, *done;
    };
    static const Folders kFolders[] = {{"Galileo", "UPLOADDIRNAME", "DESTDIRNAME"},
                                       {"Sabre", "SABREUPLOADDIRNAME", "SABREDESTDIRNAME"},
                                       {"Amadeus", "AMDUPLOADDIRNAME", "AMDDESTDIRNAME"},
                                       {"Worldspan", "WSPUPLOADDIRNAME", "WSPDESTDIRNAME"}};
    const QDir root(QDir(programFolder).filePath(QStringLiteral("Upload")));
    // The UPDATE has no WHERE clause, so it sets its two columns in each row of File. A column
    // name cannot be bound as a parameter, which is why it is inserted by arg() while the paths
    // are bound.
    for (const Folders &f : kFolders) {
        const QString upload = root.filePath(QString::fromLatin1(f.system));
        const QString done = QDir(upload).filePath(QStringLiteral("Done"));
        // mkpath makes the missing parents too, so asking for Upload/Sabre/Done also makes Upload
        // and Upload/Sabre. It succeeds when the folder is already there, so a second run over the
        // same program folder passes.
        if (!QDir().mkpath(done))
            throw UserError(QStringLiteral("The folder %1 cannot be made.").arg(done));
        // The column names come from the fixed list above.
        company.exec(QStringLiteral("UPDATE File SET %1 = ?, %2 = ?")
                         .arg(QLatin1String(f.upload), QLatin1String(f.done)),
                     {QDir::toNativeSeparators(upload), QDir::toNativeSeparators(done)});
    }
}

} // namespace

void addDemoDay(const Db &company, const core::YearContext &year, const DemoDayContext &c) {
    DemoWriter w(company, year, c);
    const Account travelSales = w.account("4000", "Travel Sales", SalesGroup, false);
    const Account travelCosts = w.account("5000", "Travel Costs", PurchaseGroup, false);
    const Account commission = w.account("4100", "Commission Received", IncomeGroup, false);
    const Account goodsSales = w.account("4200", "Goods Sales", SalesGroup, false);
    const Account goodsPurchases = w.account("5200", "Goods Purchases", PurchaseGroup, false);
    const Account outputVat = w.account("2200", "Output VAT", CurrentLiabilities, true);
    const Account inputVat = w.account("1200", "Input VAT", CurrentAssets, true);
    const Account netVat = w.account("2210", "Net VAT", CurrentLiabilities, true);
    const Account grni = w.account("2300", "Goods Received Not Invoiced", CurrentLiabilities, true);
    const Account bspExpense = w.account("5100", "BSP Ticket Costs", PurchaseGroup, false);
    const Account bspIncome = w.account("4300", "BSP Commission", IncomeGroup, false);
    const Account agentCommission = w.account("6100", "Agent Commission", ExpenseGroup, false);
    const Account cardClearing = w.account("1300", "Card Receipts", CurrentAssets, true);
    const Account cardCharges = w.account("6200", "Card Charges", ExpenseGroup, false);
    w.cardProcessor(cardClearing, cardCharges);

    // The counter hands out 1 and then 2: the travel windows take 1 as the zero code and read
    // the input VAT account of code 2.
    const qint64 zero =
        w.taxCode("Zero Rated", 2, 0, outputVat, inputVat, travelSales, travelCosts);
    const qint64 standard =
        w.taxCode("Standard", 0, 20, outputVat, inputVat, goodsSales, goodsPurchases);
    // Compared after both saves, since the travel windows rely on the fixed numbers; a company
    // whose counter had already moved on ends here and gets no products.
    if (zero != 1 || standard != 2)
        throw UserError(QStringLiteral("The demo's tax codes did not take the numbers 1 and 2."));

    const qint64 travelGroup = w.group("Travel Services");
    w.group("General Goods");
    struct TravelProduct {
        qint64 code;
        const char *name;
    };
    // The codes run 1 to 9 and then jump to 18, so the counter cannot simply be left to count up;
    // it is set before each product.
    static const TravelProduct kTravel[] = {
        {1, "Ticket"}, {2, "Hotel"}, {3, "Car"},    {4, "Insurance"}, {5, "Package"},
        {6, "Tour"},   {7, "Rail"},  {8, "Cruise"}, {9, "Others"},    {18, "Transfers"}};
    constexpr int ServiceItem = 2;
    for (const TravelProduct &t : kTravel) {
        w.nextProductCode(t.code);
        const QString name = QString::fromLatin1(t.name);
        // The user code is the name in capitals: "Ticket" is stored under "TICKET".
        const qint64 code = w.product(name.toUpper(), name, travelGroup, ServiceItem, zero,
                                      travelSales, travelCosts, commission);
        // The product's number comes back from the store, so it is compared with the wanted one
        // before the next product is written.
        if (code != t.code)
            throw UserError(QStringLiteral("The travel product %1 did not take the code %2.")
                                .arg(name)
                                .arg(t.code));
    }
    // A trading product never takes a travel product's code.
    w.nextProductCode(100);

    const qint64 bsp = w.bspSupplier();
    // One record serves both saves below, so its fields are filled before the first of them.
    company::FileSettings s;
    s.bspSupplierCode = bsp;
    s.bspSupplierName = QStringLiteral("BSP United Kingdom");
    s.bspExpenseCode = bspExpense.code;
    s.bspExpenseName = bspExpense.name;
    s.bspIncomeCode = bspIncome.code;
    s.bspIncomeName = bspIncome.name;
    s.netVatCode = netVat.code;
    s.netVatName = netVat.name;
    s.grniCode = grni.code;
    s.grniName = grni.name;
    company::saveBspSettings(company, s);
    company::saveCurrencySettings(company, s);
    // The agent commission account goes straight into its File columns by SQL instead of through
    // the settings record; without a WHERE clause it reaches each row.
    company.exec(QStringLiteral("UPDATE File SET AGTCOMNACODE = ?, AGTCOMNANAME = ?"),
                 {agentCommission.code, agentCommission.name});
    addUploadFolders(company, c.programFolder);

    // A flight can be booked: a few airlines and the cities of the sample day's folder.
    w.airline("BA", "British Airways", "United Kingdom");
    w.airline("UA", "United Airlines", "United States");
    w.airline("AF", "Air France", "France");
    w.airline("EK", "Emirates", "UAE");
    w.city("LON", "London", "United Kingdom", "Europe");
    w.city("NYC", "New York", "United States", "North America");
    w.city("PAR", "Paris", "France", "Europe");
    w.city("DXB", "Dubai", "United Arab Emirates", "Middle East");
}

} // namespace tarvik::setup
