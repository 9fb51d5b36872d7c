/*
 * Turns the rows of a travel folder's service grids into priced lines, and numbers those rows so
 * that each line can be traced back to its row. For a row that qualifies, the builder first looks
 * for an already invoiced row of the folder and copies it; failing that, it prices a fresh line
 * and then lets a price given earlier replace the computed one. Database lookups go through one
 * shared references object that loads on first use and caches the answers. The serial number in a
 * grid's last column ties the two halves together: without it no earlier price can be found, and
 * an invoiced row can only be matched by its buy amount.
 */
#include "travel/folder/PricingLines.h"

#include "core/session/TextFormat.h"
#include "platform/Rounding.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderTables.h"
#include "travel/folder/SupplierCommission.h"

namespace tarvik::travel::folder {

using platform::Money;
using P = PricingLine;
namespace pc = priceCol;

// ---- Texts and numbers ----

QString pricingPlain(Money amount) {
    return amount.toPlainText();
}

// An empty cell stays empty, so a missing total does not show up as a typed amount. The test does
// not trim, so a cell holding only spaces still goes through the amount parser.
QString pricingTwoDecimals(const QString &cellText) {
    return cellText.isEmpty() ? QString() : core::leadingAmount(cellText).toString(2);
}

namespace {

QString two(Money amount) {
    return amount.toString(2);
}

bool isBlank(const QString &text) {
    return text.trimmed().isEmpty();
}

bool isZero(const QString &text) {
    return core::leadingAmount(text).isZero();
}

// A product of two amounts (a nightly amount by the nights), exact to four places.
Money product(Money a, Money b) {
    return platform::timesFactor(a, b, platform::Round::FourPlaces);
}

} // namespace

// ---- References ----

PricingReferences::PricingReferences(platform::Db db, QString folderNo)
    : db_(std::move(db)), folderNo_(std::move(folderNo)) {}

// One query feeds two stores. Rows whose INVOICED state equals priceLineState::Invoiced are kept
// whole for invoicedRow, rows with an empty state give only their commission and selling amount to
// stored_, and rows in another state are passed over.
void PricingReferences::loadInvoiced() {
    if (invoicedLoaded_)
        return;
    // The ITEMNO order matters for duplicates: invoicedRow returns the first match, while
    // KeptPrices::keep lets a later row overwrite an earlier one with the same key. The loop
    // variable is not const because invoiced rows are moved out of the result.
    for (platform::Row &row :
         db_.rows(QStringLiteral("SELECT * FROM FolderPriceDetails WHERE FOLDERNO = ? ORDER BY "
                                 "ITEMNO"),
                  {folderNo_})) {
        const QString state = row.text(QStringLiteral("INVOICED")).trimmed();
        if (state == priceLineState::Invoiced)
            invoiced_.push_back(std::move(row));
        else if (state.isEmpty())
            stored_.keep(
                row.integer(QStringLiteral("PMCODE")), row.integer(QStringLiteral("SLNO")),
                row.money(QStringLiteral("BUYAMT")), row.integer(QStringLiteral("SUPPPRTYCODE")),
                {row.money(QStringLiteral("COMMAMT")), row.money(QStringLiteral("SELLAMT"))});
    }
    // Set even when the folder has no rows, so an empty result is not queried again. It also means
    // invoiced_ is filled once, which keeps the row pointers handed out by invoicedRow valid.
    invoicedLoaded_ = true;
}

const KeptPrices &PricingReferences::storedPrices() {
    loadInvoiced();
    return stored_;
}

// Serial 0 means the row has no number, and several such rows could share one key, so they are not
// remembered. The buy amount and supplier belong to the key on purpose: once either changes, the
// old price is no longer found and the line is priced anew. A second entry with the same key
// replaces the first.
void KeptPrices::keep(qint64 product, qint64 serial, Money buy, qint64 supplier, KeptPrice price) {
    if (serial != 0)
        prices_[{product, serial, buy.units(), supplier}] = price;
}

std::optional<KeptPrice> KeptPrices::find(qint64 product, qint64 serial, Money buy,
                                          qint64 supplier) const {
    const auto it = prices_.find({product, serial, buy.units(), supplier});
    if (it == prices_.end())
        return std::nullopt;
    return it->second;
}

// Collects prices from the pricing grid as it stands, so values not yet stored can survive a
// rebuild of the lines. Row 0 is skipped, as in the other grid loops here.
KeptPrices KeptPrices::ofGrid(const core::GridCells &pricing) {
    KeptPrices out;
    for (int r = 1; r < pricing.Rows(); ++r) {
        const auto cell = [&](int col) { return pricing.text(r, col).trimmed(); };
        // A row without a product has no usable key, and an invoiced line is copied from its
        // database row by LineBuilder::keep, so neither needs a remembered price.
        if (cell(priceCol::Product).isEmpty() || !cell(priceCol::Invoiced).isEmpty())
            continue;
        out.keep(
            core::leadingWhole(cell(priceCol::Product)), core::leadingWhole(cell(priceCol::Slno)),
            core::leadingAmount(cell(priceCol::Buy)),
            core::leadingWhole(cell(priceCol::SupplierCode)),
            {core::leadingAmount(cell(priceCol::Comm)), core::leadingAmount(cell(priceCol::Sell))});
    }
    return out;
}

// Tries the serial number first, and that match looks at neither the buy amount nor the taken set.
// Only when it finds nothing does the search fall back to unnumbered stored rows. The result
// points into invoiced_ and is null when nothing fits; the caller adds it to the taken set.
const platform::Row *PricingReferences::invoicedRow(qint64 product, qint64 serial, Money buy,
                                                    const QSet<const platform::Row *> &taken) {
    loadInvoiced();
    const auto productOf = [&](const platform::Row &row) {
        return row.integer(QStringLiteral("PMCODE")) == product;
    };
    if (serial != 0) {
        for (const platform::Row &row : invoiced_) {
            if (productOf(row) && row.integer(QStringLiteral("SLNO")) == serial)
                return &row;
        }
    }
    // Rows stored without a serial number can only be told apart by their buy amount.
    for (const platform::Row &row : invoiced_) {
        // The taken set keeps equal rows apart. With two unnumbered stored rows of one product,
        // both bought at 100.00, the first service row at 100.00 gets the first of them and the
        // next service row gets the second.
        if (productOf(row) && row.integer(QStringLiteral("SLNO")) == 0 &&
            row.money(QStringLiteral("BUYAMT")) == buy && !taken.contains(&row))
            return &row;
    }
    return nullptr;
}

// A product without a tax row is cached as an empty optional, so its absence is also looked up
// just once. Callers must therefore test the result, as vat() does.
std::optional<PricingReferences::ProductTax> PricingReferences::productTax(qint64 product) {
    auto it = taxes_.find(product);
    if (it == taxes_.end()) {
        const auto row = db_.row(
            QStringLiteral("SELECT TAXNO, TAXRATE FROM QEL0004 WHERE PMCODE = ?"), {product});
        std::optional<ProductTax> tax;
        if (row)
            tax = ProductTax{row->integer(QStringLiteral("TAXNO")),
                             row->money(QStringLiteral("TAXRATE"))};
        it = taxes_.insert(product, tax);
    }
    return *it;
}

// An empty result means no default is on record, which differs from a stored rate of zero:
// commission() then follows its NoCommission argument instead of computing a percentage. Both
// outcomes are cached under the supplier and product pair.
std::optional<Money> PricingReferences::defaultCommission(qint64 supplier, qint64 product) {
    const auto key = std::make_pair(supplier, product);
    auto it = commissions_.find(key);
    if (it == commissions_.end()) {
        const QVariant value = db_.scalar(
            QStringLiteral("SELECT DEFFCOMM FROM QEL0002TYPE WHERE PRTYCODE = ? AND PMCODE = ?"),
            {supplier, product});
        it = commissions_
                 .emplace(key, value.isValid() ? std::optional<Money>(Money::fromVariant(value))
                                               : std::nullopt)
                 .first;
    }
    return it->second;
}

// The id is used as given for both the cache key and the query, so callers trim it first. The
// ordering fixes which name comes first when several rows share an id. An unknown id gives an
// empty optional, and each caller picks its own substitute.
std::optional<QString> PricingReferences::cityName(const QString &cityId) {
    auto it = cities_.find(cityId);
    if (it == cities_.end()) {
        const QVariant name = db_.scalar(
            QStringLiteral("SELECT CITYNAME FROM CityCodes WHERE CITYID = ? ORDER BY CITYCODE"),
            {cityId});
        it = cities_.insert(cityId, name.isValid() ? std::optional<QString>(platform::toText(name))
                                                   : std::nullopt);
    }
    return *it;
}

// Returns a reference into the cache, not a copy. The ticket loop uses it at once; do not hold it
// across another call that may insert into the same cache.
const QStringList &PricingReferences::airlineMessages(const QString &airlineCode) {
    auto it = airlineMessages_.find(airlineCode);
    if (it == airlineMessages_.end())
        it = airlineMessages_.insert(airlineCode, cannedMessages(db_, 1, airlineCode));
    return *it;
}

// ---- The lines ----

namespace {

// A service row as the pricing reads it.
class ServiceRow {
public:
    // Keeps only a reference to the grid, so a ServiceRow must not outlive it. It is meant to live
    // for one pass of a row loop.
    ServiceRow(const core::GridCells &grid, int row) : grid_(grid), row_(row) {}
    QString operator[](int col) const { return grid_.text(row_, col); }
    Money amount(int col) const { return core::leadingAmount((*this)[col]); }
    // The serial sits in whatever column is last, the same one numberServiceRows writes. Adding a
    // column at the end of a service grid would therefore move the place where both look for it.
    QString serial() const { return pricingPlain(core::leadingAmount((*this)[grid_.Cols() - 1])); }

private:
    const core::GridCells &grid_;
    int row_;
};

// How a fresh line gets its commission and selling amount when the supplier has a default
// commission for the product; without one it sells at its buy amount.
enum class NoCommission { LeaveEmpty, Zero };

// One builder serves one pricing run, because taken_ must span all the grids. Each row method
// follows the same steps: skip an unfilled row, try keep(), otherwise fill a line and pass it to
// addFresh(). Within a line the order counts: Buy comes before commission(), Sell before vat(),
// and the product, serial and supplier before addFresh().
class LineBuilder {
public:
    LineBuilder(const PricingSources &sources, PricingReferences &references, PricedFolder &out)
        : sources_(sources), refs_(references), out_(out) {}

    void tickets(const core::GridCells &g) {
        for (int r = 1; r < g.Rows(); ++r) {
            const ServiceRow s(g, r);
            if (s[ticketCol::Pax].isEmpty() || isZero(s[ticketCol::SupplierCode]))
                continue;
            // The last argument marks a ticket: keep() then also copies the passenger type,
            // airline and arrival point, and leaves the pay mode unset.
            if (keep(s, QStringLiteral("Ticket"), 1, s.amount(ticketCol::Payable), true))
                continue;
            P line;
            line[pc::Type] = QStringLiteral("Ticket");
            // A city that is not on record becomes an empty string in the ticket description,
            // whereas the rail description falls back to the code itself.
            const auto city = [&](int col) {
                return refs_.cityName(s[col].trimmed()).value_or(QString()).trimmed();
            };
            line[pc::Description] = QStringLiteral("Passengers: ") + s[ticketCol::Pax] +
                                    QStringLiteral("  Route: ") + city(ticketCol::From) +
                                    QStringLiteral(" - ") + city(ticketCol::To) +
                                    QStringLiteral(" Ticket No.: ") + s[ticketCol::TicketNo] +
                                    QStringLiteral(" PNR: ") + sources_.pnr;
            line[pc::TicketAmount] = line[pc::Buy] = s[ticketCol::Payable];
            // The tax is whatever the payable amount holds beyond the first fare, and it is set
            // only when both are non-zero. A payable of 520.00 with a first fare of 450.00 gives a
            // tax of 70.00 and a net fare of 450.00. The net fare reads the tax back from the
            // line, so it must come second.
            const Money payable = s.amount(ticketCol::Payable);
            const Money firstFare = s.amount(kFirstFareBuy);
            if (!firstFare.isZero() && !payable.isZero())
                line[pc::Tax] = two(payable - firstFare);
            line[pc::NetFare] = pricingPlain(payable - core::leadingAmount(line[pc::Tax]));
            line[pc::Comm] = s[kFareCommission];
            // Without a fare selling amount the ticket sells at its payable amount, which keeps
            // Sell filled for the VAT computed below.
            line[pc::Sell] = isZero(s[kFareSelling]) ? s[ticketCol::Payable] : s[kFareSelling];
            line[pc::SupplierCode] = s[ticketCol::SupplierCode];
            line[pc::SupplierName] = s[ticketCol::Vendor];
            vat(line, 1);
            line[pc::Product] = QStringLiteral("1");
            // TaxNo is filled by vat(), so this copy has to follow that call. It stays empty when
            // the product has no tax.
            line[pc::BuyTaxNo] = line[pc::TaxNo];
            if (sources_.passengerType)
                line[pc::PassengerType] = sources_.passengerType(s[ticketCol::Pax]);
            line[pc::AirId] = s[ticketCol::Airline];
            line[pc::ArrivalPoint] = sources_.arrivalPoint;
            // Runs for freshly priced tickets only, once per row, so two fresh tickets of one
            // airline add its messages twice and an invoiced ticket adds none.
            out_.airlineMessages << refs_.airlineMessages(s[ticketCol::Airline].trimmed());
            line[pc::Slno] = s.serial();
            addFresh(std::move(line));
        }
    }

    // Hotels start from the selling total in the grid and derive the commission from it, the
    // reverse of cars and the other services, where the commission comes first and Sell follows
    // from it.
    void hotels(const core::GridCells &g) {
        for (int r = 1; r < g.Rows(); ++r) {
            const ServiceRow s(g, r);
            if (isBlank(s[hotelCol::Supplier]) || isZero(s[hotelCol::SupplierCode]))
                continue;
            if (keep(s, QStringLiteral("Hotel"), 2, s.amount(hotelCol::Payable)))
                continue;
            P line;
            line[pc::Type] = QStringLiteral("Hotel");
            line[pc::Description] =
                QStringLiteral("Hotel:") + s[hotelCol::HotelName] + QStringLiteral(" Rooms: ") +
                s[2] + QStringLiteral(" Guest: ") + s[42] + QStringLiteral(" Type: ") + s[3] +
                QStringLiteral(" DateIn: ") + s[4] + QStringLiteral(" DateOut: ") + s[5];
            line[pc::NetFare] = line[pc::TicketAmount] = line[pc::Buy] = s[hotelCol::Payable];
            line[pc::Sell] = pricingTwoDecimals(s[kHotelSellingTotal]);
            line[pc::Comm] =
                two(core::leadingAmount(line[pc::Sell]) - core::leadingAmount(line[pc::Buy]));
            const QString kind = s[kHotelKind];
            // A line from the hotel frame, or one sold above its cost, keeps its own selling
            // total.
            if (core::leadingAmount(line[pc::Comm]) <= Money() &&
                kind != QLatin1String("Inventory")) {
                // The base is the payable amount unless a CRS row takes its commission on sales;
                // then it is AmountHc, multiplied by the nights when these are given. With 80.00
                // and 3 nights the base is 240.00, and a 10 percent default gives 24.00.
                // commission() adds that to Buy and overwrites both the Sell and the Comm set
                // above.
                Money base = s.amount(hotelCol::Payable);
                if (kind == QLatin1String("CRS") && s[hotelCol::CommOn] == QLatin1String("Sales"))
                    base = isZero(s[kHotelNights])
                               ? s.amount(hotelCol::AmountHc)
                               : product(s.amount(hotelCol::AmountHc), s.amount(kHotelNights));
                commission(line, s[hotelCol::SupplierCode], 2, base, NoCommission::Zero);
            }
            line[pc::SupplierCode] = s[hotelCol::SupplierCode];
            line[pc::SupplierName] = s[hotelCol::Supplier];
            line[pc::PayMode] = s[kHotelPayMode];
            vat(line, 2);
            line[pc::Product] = QStringLiteral("2");
            line[pc::BuyTaxNo] = line[pc::TaxNo];
            line[pc::ProjectId] = s[kHotelProjectId];
            line[pc::ProjectName] = s[kHotelProjectName];
            line[pc::Slno] = s.serial();
            addFresh(std::move(line));
        }
    }

    void cars(const core::GridCells &g) {
        for (int r = 1; r < g.Rows(); ++r) {
            const ServiceRow s(g, r);
            if (isBlank(s[0]) || isZero(s[kCarSupplierCode]))
                continue;
            if (keep(s, QStringLiteral("Car"), 3, s.amount(carCol::Payable)))
                continue;
            P line;
            line[pc::Type] = QStringLiteral("Car");
            line[pc::Description] = QStringLiteral("Car:") + s[0] + QStringLiteral(" Type: ") +
                                    s[1] + QStringLiteral(" Days: ") + s[6] +
                                    QStringLiteral(" PickUp: ") + s[2] +
                                    QStringLiteral(" Dropoff: ") + s[3];
            line[pc::NetFare] = line[pc::TicketAmount] = line[pc::Buy] = s[carCol::Payable];
            // The basis changes only what the percentage is taken on; Sell is still built on Buy.
            // With a payable of 200.00, an AmountHc of 220.00 and 10 percent on sales, the
            // commission is 22.00 and the line sells at 222.00.
            const bool onSales = s[carCol::CommOn] == QLatin1String("Sales");
            commission(line, s[kCarSupplierCode], 3,
                       s.amount(onSales ? carCol::AmountHc : carCol::Payable), NoCommission::Zero);
            line[pc::SupplierCode] = s[kCarSupplierCode];
            line[pc::SupplierName] = s[0];
            line[pc::PayMode] = s[kPayMethod];
            vat(line, 3);
            line[pc::Product] = QStringLiteral("3");
            line[pc::BuyTaxNo] = line[pc::TaxNo];
            line[pc::Slno] = s.serial();
            addFresh(std::move(line));
        }
    }

    // Tour, rail, cruise and transfers: one pattern, their columns apart.
    struct Pattern {
        // priceFolderLines fills this struct by position, and most members are plain integers, so
        // reordering them would still compile while reading the wrong columns.
        const char *type;
        qint64 product;
        int buy, vatCode, supplierCode, supplierName, payMode;
        // The two columns go together: homeAmount is read only when commOn is not negative.
        // Leaving both at -1 means the service has no sales basis and the buy amount is used.
        int homeAmount = -1, commOn = -1; // base from the home amount when the basis is "Sales"
        // Called only for rows that are priced afresh, since an invoiced row brings its stored
        // description. It may capture local variables by reference because the pattern lives no
        // longer than the services() call.
        std::function<QString(const ServiceRow &)> description;
    };

    void services(const core::GridCells &g, const Pattern &p) {
        for (int r = 1; r < g.Rows(); ++r) {
            const ServiceRow s(g, r);
            // Here a row needs text in its first column and a buy amount. The supplier code is not
            // tested, unlike for hotels and cars.
            if (isBlank(s[0]) || isZero(s[p.buy]))
                continue;
            const QString type = QString::fromLatin1(p.type);
            if (keep(s, type, p.product, s.amount(p.buy)))
                continue;
            P line;
            line[pc::Type] = type;
            line[pc::Description] = p.description(s);
            line[pc::NetFare] = line[pc::TicketAmount] = line[pc::Buy] = s[p.buy];
            // The sign test must come first: it keeps a pattern without a basis column from
            // reading column -1.
            const bool onSales = p.commOn >= 0 && s[p.commOn] == QLatin1String("Sales");
            commission(line, s[p.supplierCode], p.product, s.amount(onSales ? p.homeAmount : p.buy),
                       NoCommission::LeaveEmpty);
            line[pc::SupplierCode] = s[p.supplierCode];
            line[pc::SupplierName] = s[p.supplierName];
            line[pc::PayMode] = s[p.payMode];
            vat(line, p.product);
            line[pc::Product] = QString::number(p.product);
            // The buying tax code comes from the row's own VAT column, so it can differ from the
            // product's TaxNo that vat() has just set.
            line[pc::BuyTaxNo] = buyTaxCode(s[p.vatCode]);
            line[pc::Slno] = s.serial();
            addFresh(std::move(line));
        }
    }

    void insurance(const core::GridCells &g) {
        for (int r = 1; r < g.Rows(); ++r) {
            const ServiceRow s(g, r);
            if (isBlank(s[0]) || isZero(s[kInsuranceSupplierCode]))
                continue;
            if (keep(s, QStringLiteral("Insurance"), 4, s.amount(insuranceCol::Payable)))
                continue;
            P line;
            line[pc::Type] = QStringLiteral("Insurance");
            line[pc::Description] =
                QStringLiteral("Insurance: ") + s[0] + QStringLiteral(" Region: ") + s[3] +
                QStringLiteral(" Valid From: ") + s[4] + QStringLiteral(" Valid To: ") + s[5] +
                QStringLiteral(" Days: ") + s[6];
            // Insurance asks for no default commission: the customer pays the gross and the agency
            // buys at the payable amount. A gross of 100.00 with 85.00 payable gives a commission
            // of 15.00 and sells at 100.00.
            line[pc::NetFare] = line[pc::TicketAmount] = s[insuranceCol::Gross];
            line[pc::Buy] = s[insuranceCol::Payable];
            // The gross already holds the agency's commission.
            line[pc::Comm] =
                two(s.amount(insuranceCol::Gross) - core::leadingAmount(line[pc::Buy]));
            line[pc::Sell] = pricingTwoDecimals(s[insuranceCol::Gross]);
            line[pc::SupplierCode] = s[kInsuranceSupplierCode];
            line[pc::SupplierName] = s[1];
            line[pc::PayMode] = s[kPayMethod];
            vat(line, 4);
            line[pc::Product] = QStringLiteral("4");
            line[pc::BuyTaxNo] = line[pc::TaxNo];
            line[pc::Slno] = s.serial();
            addFresh(std::move(line));
        }
    }

    void others(const core::GridCells &g) {
        for (int r = 1; r < g.Rows(); ++r) {
            const ServiceRow s(g, r);
            if (isBlank(s[1]) || isZero(s[othersCol::Amount]) || isZero(s[kOthersSupplierCode]))
                continue;
            // The product code is read from the row here, so the stored row, the tax and the
            // default commission can differ from one row to the next, while the other grids each
            // use a fixed product.
            const qint64 code = core::leadingWhole(s[othersCol::Code]);
            // The empty type makes keep() take the type from the stored row and leave the pay mode
            // unset, as a fresh line of this kind does too.
            if (keep(s, QString(), code, s.amount(othersCol::Amount)))
                continue;
            P line;
            line[pc::Type] = QStringLiteral("Others");
            line[pc::Description] = s[1];
            line[pc::NetFare] = line[pc::TicketAmount] = line[pc::Buy] = s[othersCol::Amount];
            if (s.amount(kOthersFixedSell) > Money()) {
                // A charge added with a fixed selling total keeps it.
                line[pc::Sell] = s[kOthersFixedSell];
                // The commission is the margin over the amount: a fixed total of 60.00 on a charge
                // of 45.00 leaves 15.00. No default percentage is looked up in this branch.
                line[pc::Comm] = two(s.amount(kOthersFixedSell) - s.amount(othersCol::Amount));
            } else {
                commission(line, s[kOthersSupplierCode], code, s.amount(othersCol::Amount),
                           NoCommission::LeaveEmpty);
            }
            line[pc::SupplierCode] = s[kOthersSupplierCode];
            line[pc::SupplierName] = s[kOthersVendor];
            vat(line, code);
            line[pc::Product] = QString::number(code);
            line[pc::BuyTaxNo] = buyTaxCode(s[kOthersVatCode]);
            line[pc::Slno] = s.serial();
            addFresh(std::move(line));
        }
    }

    // Columns of the service grids that FolderColumns.h does not name.
    static constexpr int kFirstFareBuy = 45, kFareCommission = 62, kFareSelling = 30;
    static constexpr int kHotelPayMode = 28, kHotelKind = 37, kHotelProjectId = 39,
                         kHotelProjectName = 40, kHotelSellingTotal = 41, kHotelNights = 6;
    static constexpr int kCarSupplierCode = 12, kPayMethod = 18;
    static constexpr int kInsuranceSupplierCode = 11;
    static constexpr int kOthersVatCode = 7, kOthersVendor = 9, kOthersSupplierCode = 11,
                         kOthersFixedSell = 15;

private:
    // A line priced afresh, with the price it was given before when its keys are unchanged.
    void addFresh(P line) {
        // The keys are read back from the finished line, so a caller that leaves one of these four
        // cells unset would lose the earlier price.
        const qint64 product = core::leadingWhole(line[pc::Product]);
        const qint64 serial = core::leadingWhole(line[pc::Slno]);
        const Money buy = core::leadingAmount(line[pc::Buy]);
        const qint64 supplier = core::leadingWhole(line[pc::SupplierCode]);
        std::optional<KeptPrice> kept;
        // Prices shown on screen win over stored ones; the database copy is asked only when the
        // grid gave none for this key. shownPrices may be null.
        if (sources_.shownPrices)
            kept = sources_.shownPrices->find(product, serial, buy, supplier);
        if (!kept)
            kept = refs_.storedPrices().find(product, serial, buy, supplier);
        // When the earlier price equals the computed one, the line keeps its texts and VAT as they
        // are. Only a real difference in either amount rewrites them.
        if (kept && (kept->sell != core::leadingAmount(line[pc::Sell]) ||
                     kept->commission != core::leadingAmount(line[pc::Comm]))) {
            // A kept price keeps every digit typed: one the money fields cannot hold is refused
            // by the save, naming it, rather than rounded here unseen.
            line[pc::Comm] = core::amountShown(kept->commission.toPlainText());
            line[pc::Sell] = core::amountShown(kept->sell.toPlainText());
            // VAT depends on Sell, so it is worked out again. If the computed Sell was 110.00 and
            // the kept one is 125.00, VAT at 20 percent goes from 22.00 to 25.00.
            vat(line, product);
        }
        out_.lines.push_back(std::move(line));
    }

    // Copies the folder's invoiced row of the line, when there is one.
    bool keep(const ServiceRow &s, const QString &type, qint64 productCode, Money buy,
              bool ticket = false) {
        // Returns false when no invoiced row fits, and the caller then prices the line itself. On
        // true the line is already in the output and the caller must move on, or the service would
        // be listed twice.
        const platform::Row *stored =
            refs_.invoicedRow(productCode, core::leadingWhole(s.serial()), buy, taken_);
        if (!stored)
            return false;
        // Claims the row for the rest of the run, so that a later service row with the same
        // product and buy amount cannot match it through the buy amount again.
        taken_.insert(stored);
        const auto text = [&](const char *name) { return stored->text(QString::fromLatin1(name)); };
        const auto amount = [&](const char *name) {
            return two(stored->money(QString::fromLatin1(name)));
        };
        const auto number = [&](const char *name) {
            return QString::number(stored->integer(QString::fromLatin1(name)));
        };
        P line;
        line[pc::Type] = type.isEmpty() ? text("TYPE") : type;
        line[pc::Description] = text("DESCRIPTION");
        // This mark is what KeptPrices::ofGrid tests to leave the line out when it collects
        // prices.
        line[pc::Invoiced] = priceLineState::Invoiced;
        line[pc::NetFare] = amount("TICKETAMT");
        line[pc::Tax] = amount("OTHERTAX");
        line[pc::Other] = amount("OTHCHARGE");
        line[pc::Buy] = line[pc::TicketAmount] = amount("BUYAMT");
        line[pc::Comm] = amount("COMMAMT");
        line[pc::Sell] = amount("SELLAMT");
        line[pc::VAT] = amount("VAT");
        line[pc::Payable] = amount("PAYABLEAMT");
        line[pc::SupplierCode] = number("SUPPPRTYCODE");
        line[pc::TaxNo] = number("TAXNO");
        line[pc::Product] = QString::number(productCode);
        line[pc::SupplierName] = text("SUPPNAME");
        if (!ticket && !type.isEmpty())
            line[pc::PayMode] = text("PAYMODE");
        // A stored row with no buying tax number falls back to the line's TaxNo, which therefore
        // has to be set before this point.
        line[pc::BuyTaxNo] =
            stored->isNull(QStringLiteral("BUYTAXNO")) ? line[pc::TaxNo] : number("BUYTAXNO");
        line[pc::ProjectId] = text("PID");
        line[pc::ProjectName] = text("PName");
        if (ticket) {
            line[pc::PassengerType] = text("PTYPE");
            line[pc::AirId] = text("AIRID");
            line[pc::ArrivalPoint] = text("ARRIVALPT");
        }
        line[pc::Slno] = number("SLNO");
        // Goes straight to the output and not through addFresh(), so the invoiced amounts are
        // never replaced by a remembered price or a recomputed VAT.
        out_.lines.push_back(std::move(line));
        return true;
    }

    // The supplier's default commission on `base`; Sell is Buy plus the rounded commission.
    void commission(P &line, const QString &supplierCode, qint64 productCode, Money base,
                    NoCommission none) {
        // Buy must already be on the line, because Sell is built from it. Any Sell set before the
        // call is overwritten in both branches.
        const Money buy = core::leadingAmount(line[pc::Buy]);
        const auto percent = refs_.defaultCommission(core::leadingWhole(supplierCode), productCode);
        if (!percent) {
            line[pc::Sell] = two(buy);
            if (none == NoCommission::Zero)
                line[pc::Comm] = QStringLiteral("0.00");
            return;
        }
        // The commission is rounded before it is added, so the shown Buy and Comm add up to Sell.
        // For 99.99 at 7.5 percent, 7.49925 becomes 7.50 and Sell is 107.49; NoCommission plays no
        // part once a percentage exists, even a zero one.
        const Money commission = platform::percentOf(base, *percent, platform::Round::Cent);
        line[pc::Comm] = two(commission);
        line[pc::Sell] = two(buy + commission);
    }

    // The output VAT of the product on the line's selling amount.
    void vat(P &line, qint64 productCode) {
        // Without a tax row, or with a tax number of zero or less, the line's TaxNo and VAT are
        // left as they were. The rate is a percentage, so a Sell of 110.00 at 20 gives 22.00.
        const auto tax = refs_.productTax(productCode);
        if (!tax || tax->taxNo <= 0)
            return;
        line[pc::TaxNo] = QString::number(tax->taxNo);
        line[pc::VAT] = two(platform::percentOf(core::leadingAmount(line[pc::Sell]), tax->rate,
                                                platform::Round::Cent));
    }

    static QString buyTaxCode(const QString &vatCodeCell) {
        // A zero code in the cell is replaced by code 1; another value passes through as the
        // cell's own text.
        return isZero(vatCodeCell) ? QStringLiteral("1") : vatCodeCell;
    }

    const PricingSources &sources_;
    PricingReferences &refs_;
    PricedFolder &out_;
    // Holds addresses of rows owned by the references object, so it is only meaningful while that
    // object lives. It is never emptied during a run.
    QSet<const platform::Row *> taken_;
};

} // namespace

// The calls below fix the order of the lines in the result, and a null grid is simply skipped. The
// builder writes into the local result by reference, so it must not be used after the return.
PricedFolder priceFolderLines(const PricingSources &sources, PricingReferences &references) {
    PricedFolder out;
    LineBuilder b(sources, references, out);
    if (sources.tickets)
        b.tickets(*sources.tickets);
    if (sources.hotel)
        b.hotels(*sources.hotel);
    if (sources.car)
        b.cars(*sources.car);
    // An unknown code is shown as it stands in the grid, so the route of a rail line stays
    // readable.
    const auto city = [&references](const QString &code) {
        return references.cityName(code.trimmed()).value_or(code);
    };
    if (sources.tour)
        b.services(*sources.tour, {"Tour", 6, tourCol::Payable, 9, 12, 0, 18, tourCol::AmountHc,
                                   tourCol::CommOn, [](const ServiceRow &s) {
                                       return QStringLiteral("Tour: ") + s[0] +
                                              QStringLiteral(" From Date: ") + s[4] +
                                              QStringLiteral(" To Date: ") + s[5] +
                                              QStringLiteral(" Days: ") + s[6];
                                   }});
    if (sources.rail)
        b.services(*sources.rail,
                   {"Rail", 7, railCol::Amount, 10, 13, 0, 18, railCol::AmountHc, railCol::CommOn,
                    [&city](const ServiceRow &s) {
                        return QStringLiteral("Rail: ") + s[0] + QStringLiteral(" From : ") +
                               city(s[2]) + QStringLiteral(" To : ") + city(s[5]) +
                               QStringLiteral(" Dep Date & Time : ") + s[3] + QStringLiteral(" ") +
                               s[railCol::DepTime] + QStringLiteral(" Arr Date & Time  : ") + s[6] +
                               QStringLiteral(" ") + s[railCol::ArrTime] +
                               QStringLiteral(" Pass: ") + s[23] + QStringLiteral(" ");
                    }});
    // The two -1 values switch off the sales basis, so the default commission is always taken on
    // the buy amount. The ports are printed as entered, without the city lookup that rail uses.
    if (sources.cruise)
        b.services(*sources.cruise,
                   {"Cruise", 8, cruiseCol::Amount, 10, 13, 0, 18, -1, -1, [](const ServiceRow &s) {
                        return QStringLiteral("Cruise: ") + s[0] + QStringLiteral(" From : ") +
                               s[2] + QStringLiteral(" To : ") + s[5] +
                               QStringLiteral(" Dep Date & Time : ") + s[3] + QStringLiteral(" ") +
                               s[cruiseCol::DepTime] + QStringLiteral(" Arr Date & Time  : ") +
                               s[6] + QStringLiteral(" ") + s[cruiseCol::ArrTime] +
                               QStringLiteral(" ");
                    }});
    if (sources.insurance)
        b.insurance(*sources.insurance);
    if (sources.others)
        b.others(*sources.others);
    // Transfers share the pattern but not its usual columns: here the supplier code is in column
    // 15 and the pay mode in column 11.
    if (sources.transfers)
        b.services(
            *sources.transfers,
            {"Transfers", 18, transferCol::Payable, 10, 15, 0, 11, -1, -1, [](const ServiceRow &s) {
                 return QStringLiteral("Transfers: ") + s[0] + QStringLiteral(" Provider : ") +
                        s[1] + QStringLiteral(" From : ") + s[2] + QStringLiteral(" To : ") + s[3] +
                        QStringLiteral(" Date & Time : ") + s[4] + QStringLiteral(" ") +
                        s[transferCol::DepTime] + QStringLiteral(" ");
             }});
    return out;
}

// ---- Serial numbers ----

namespace {

// Decides which rows deserve a number, not which get priced. Some tests are looser than the
// builder's: a car row counts with just text in its first column, while cars() also wants a
// supplier code, so a numbered row may still yield no line.
bool isFilledServiceRow(const core::GridCells &g, FolderGrid which, int r) {
    const auto cell = [&](int col) { return g.text(r, col); };
    const auto supplierWith = [&](int amountCol) {
        return !isZero(cell(amountCol)) && !isBlank(cell(0));
    };
    switch (which) {
    case FolderGrid::GrdAirTickets:
        return !cell(ticketCol::Pax).isEmpty() || !cell(ticketCol::TicketNo).isEmpty();
    case FolderGrid::GrdHotel:
        return !isZero(cell(hotelCol::SupplierCode));
    case FolderGrid::GrdCar:
        return !isBlank(cell(0));
    case FolderGrid::GrdTour:
        return supplierWith(tourCol::Payable);
    case FolderGrid::GrdRail:
        return supplierWith(railCol::Amount);
    case FolderGrid::GrdCruise:
        return supplierWith(cruiseCol::Amount);
    case FolderGrid::GrdInsurance:
        return !isBlank(cell(0));
    case FolderGrid::GrdOthers:
        return !isBlank(cell(1));
    case FolderGrid::GrdTransfers:
        return supplierWith(transferCol::Payable);
    // Grids that are not priced as services count as having no filled rows, so numberServiceRows
    // writes nothing to them.
    default:
        return false;
    }
}

} // namespace

// Fills in missing serial numbers and never changes a positive one, because stored price rows are
// matched by it. Call it before pricing if new rows are to keep their prices later.
void numberServiceRows(core::GridCells &grid, FolderGrid which) {
    const int last = grid.Cols() - 1;
    // All existing numbers are gathered before any is given out, since a number further down the
    // grid must be known when an earlier row is filled. Rows that do not count as filled are
    // included as well.
    QSet<qint64> held;
    for (int r = 1; r < grid.Rows(); ++r) {
        const Money number = core::leadingAmount(grid.text(r, last));
        if (number > Money())
            held.insert(number.units() / Money::Scale);
    }
    // Counts filled rows, numbered or not, and is the first number tried for a row. With three
    // filled rows holding none, 1 and none, the first finds 1 in use and gets 2, the second keeps
    // 1, and the third gets 3.
    qint64 ordinal = 1;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (!isFilledServiceRow(grid, which, r))
            continue;
        if (core::leadingAmount(grid.text(r, last)) <= Money()) {
            // Two rows with one number would tie two priced lines to one service row.
            qint64 number = ordinal;
            while (held.contains(number))
                ++number;
            held.insert(number);
            grid.setText(r, last, QString::number(number));
        }
        ++ordinal;
    }
}

} // namespace tarvik::travel::folder
