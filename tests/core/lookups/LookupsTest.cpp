/*
 * Checks the lookups that turn a typed code into a stored record, and the getters that read one
 * value from a company's tables. Each test adds its own rows to the fixture's databases, calls the
 * functions, then compares both the return value and what was written to the edits or grid cells
 * passed as targets. A miss is part of the contract: it shows as an empty or zero result, and
 * which target is cleared and which is kept differs between lookups. A field name that is not a
 * plain column is expected to throw instead.
 */
#include "core/lookups/CodeLookups.h"
#include "core/lookups/TravelLookups.h"
#include "core/ui/ControlTargets.h"
#include "platform/Messages.h"
#include "support/PostingFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;

class LookupsTest : public test::PostingTest {
protected:
    // A skip raised in the base SetUp only returns from that function, so the state is tested here
    // before any row is added.
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        // The number after the name is the party's kind: 0 is found as "C", 1 as "S". The last
        // number comes back as NACCODE, so C1 yields "2" in Getters. X1 goes to the companion
        // table CQEL0002 instead of the main one.
        addParty(1001, "C1", "Alba Tours", 0, 2);
        addParty(2001, "S1", "Sky Air", 1, 3);
        addParty(5001, "X1", "Companion Customer", 0, 2, "CQEL0002");
        addAccount(1, 20, "CASH", "Cash in hand");
        addAccount(7, 21, "BANK1", "High Street Bank", "B");
    }
    // Both start with text so that a target left alone can be told from one that was cleared.
    QLineEdit code{"typed"};
    QLabel name{"old name"};
};

TEST_F(LookupsTest, PartyByKindAndTable) {
    // Stands in for the user while the lookups run. Its record is checked after the loop to prove
    // that neither hits nor misses raised a message.
    platform::ScriptedResponder answers;
    const struct {
        // True takes customers from the companion table, while suppliers still come from the main
        // one: S1 is found either way.
        bool ext;
        const char *field;
        const char *value;
        const char *kind;
        const char *result;
    } cases[] = {
        {false, "PRTYUSRCODE", "C1", "C", "1001"}, {false, "prtycode", "1001", "", "1001"},
        {false, "PRTYUSRCODE", "C1", "S", ""}, // a customer typed into a supplier field
        {false, "PRTYUSRCODE", "S1", "S", "2001"}, {true, "PRTYUSRCODE", "X1", "C", "5001"},
        {true, "PRTYUSRCODE", "C1", "C", ""}, // customers come from the companion table
        {true, "PRTYUSRCODE", "S1", "S", "2001"},  {false, "PRTYCODE", "10x1", "C", ""},
        {false, "PRTYUSRCODE", "c1", "C", ""},     {false, "PRTYUSRCODE", "' OR '1'='1", "", ""},
    };
    for (const auto &c : cases) {
        // The previous case may have overwritten or cleared both edits, so each case starts from
        // the same text.
        code.setText("typed");
        name.setText("old name");
        const QString got = LookupParty(company(), c.ext, c.field, c.value, controlTarget(&code),
                                        controlTarget(&name), c.kind);
        EXPECT_EQ(got, c.result) << c.field << "=" << c.value << " kind " << c.kind;
        // An empty expected string marks a miss, since its first character is the terminator.
        if (*c.result) {
            EXPECT_NE(name.text(), "old name");
            EXPECT_NE(code.text(), "typed");
        } else {
            EXPECT_EQ(name.text(), ""); // name cleared, code left as typed
            EXPECT_EQ(code.text(), "typed");
        }
    }
    EXPECT_TRUE(answers.records().empty());
    // A value that matches nothing is just a miss, but the field name becomes part of the
    // statement and cannot be bound as a parameter, so anything beyond a column name must throw.
    EXPECT_THROW(LookupParty(company(), false, "PRTYNAME='x' OR PRTYCODE", "1", {}, {}, ""),
                 platform::UserError);
}

TEST_F(LookupsTest, PartyIntoGridCells) {
    QTableWidget grid(3, 4);
    const QString got = LookupParty(company(), false, "PRTYUSRCODE", "S1",
                                    gridCellTarget(&grid, 1, 0), gridCellTarget(&grid, 1, 2), "S");
    EXPECT_EQ(got, "2001");
    // A new grid has no items and item() gives null for such a cell, so this proves the lookup
    // created both before they are dereferenced.
    ASSERT_TRUE(grid.item(1, 0) && grid.item(1, 2));
    EXPECT_EQ(grid.item(1, 0)->text(), "S1");
    EXPECT_EQ(grid.item(1, 2)->text(), "Sky Air");
    LookupParty(company(), false, "PRTYUSRCODE", "nobody", gridCellTarget(&grid, 1, 0),
                gridCellTarget(&grid, 1, 2), "S");
    // The code cell still holds S1 from the hit above, as a miss leaves the code alone and empties
    // only the name.
    EXPECT_EQ(grid.item(1, 0)->text(), "S1");
    EXPECT_EQ(grid.item(1, 2)->text(), "");
}

TEST_F(LookupsTest, NominalAccounts) {
    platform::ScriptedResponder answers;
    QLineEdit group;
    EXPECT_EQ(LookupNominal(company(), "NACCUSRCODE", "BANK1", controlTarget(&code),
                            controlTarget(&name), controlTarget(&group), "B"),
              "7");
    EXPECT_EQ(code.text(), "BANK1");
    EXPECT_EQ(name.text(), "High Street Bank");
    // On an edit the account's group goes into the "Tag" property and the visible text stays
    // empty. On a grid cell, further down, it becomes the cell's text.
    EXPECT_EQ(group.property("Tag").toString(), "21");
    EXPECT_EQ(group.text(), "");
    // Not a bank account: not found under "B", the name and the group cleared.
    EXPECT_EQ(LookupNominal(company(), "NACCUSRCODE", "CASH", controlTarget(&code),
                            controlTarget(&name), controlTarget(&group), "B"),
              "");
    EXPECT_EQ(name.text(), "");
    EXPECT_EQ(group.property("Tag").toString(), "");
    // The same account that was refused under "B" is found under "N". Empty targets are accepted
    // where the caller wants no code or group.
    EXPECT_EQ(LookupNominal(company(), "NACCUSRCODE", "CASH", {}, controlTarget(&name), {}, "N"),
              "1");
    // Letters in a numeric code: "" and no message.
    EXPECT_EQ(LookupNominal(company(), "NACCODE", "abc", {}, controlTarget(&name), {}, ""), "");
    EXPECT_EQ(name.text(), "");
    EXPECT_TRUE(answers.records().empty());

    QTableWidget grid(2, 5);
    EXPECT_EQ(LookupNominal(company(), "NACCODE", "1", gridCellTarget(&grid, 0, 0),
                            gridCellTarget(&grid, 0, 1), gridCellTarget(&grid, 0, 4), ""),
              "1");
    EXPECT_EQ(grid.item(0, 4)->text(), "20");
}

TEST_F(LookupsTest, SmallCodeTables) {
    system().exec("INSERT INTO PROFITCENTRE (PCID, PCNAME) VALUES ('P1', 'Retail')");
    system().exec("INSERT INTO BRANCH (BRID, BRNAME) VALUES ('B1', 'Leeds')");
    company().exec("INSERT INTO CURN100 (CID, CDesc, ExRate) VALUES ('USD', 'US Dollar', 1.2750)");
    QLineEdit id("typed");
    name.setText("kept");
    EXPECT_EQ(LookupProfitCentre(system(), "PCID", "P1", controlTarget(&name), controlTarget(&id)),
              "Retail");
    EXPECT_EQ(id.text(), "P1");
    name.setText("kept");
    // Here a miss clears the id and keeps the name, the reverse of the party lookup.
    EXPECT_EQ(LookupProfitCentre(system(), "PCID", "P9", controlTarget(&name), controlTarget(&id)),
              "");
    EXPECT_EQ(id.text(), "");
    EXPECT_EQ(name.text(), "kept");
    EXPECT_EQ(LookupBranch(system(), "BRID", "B1", controlTarget(&name), controlTarget(&id)),
              "Leeds");
    EXPECT_EQ(LookupBranch(system(), "BRID", "B2", controlTarget(&name), controlTarget(&id)), "");
    EXPECT_EQ(id.text(), "");

    // Uses a language the system database already holds. The assertion stops the test if there is
    // none, since the lookups below would then prove nothing.
    const QString lid = platform::toText(system().scalar("SELECT LID FROM Languages"));
    ASSERT_FALSE(lid.isEmpty());
    id.setText("typed");
    // The id target comes before the name here, the other way round from the profit centre and
    // branch lookups. On a miss the name is cleared and the id kept.
    EXPECT_EQ(LookupLanguage(system(), "LID", lid, controlTarget(&id), controlTarget(&name)), lid);
    EXPECT_EQ(LookupLanguage(system(), "LID", "ZZ", controlTarget(&id), controlTarget(&name)), "");
    EXPECT_EQ(name.text(), "");
    EXPECT_EQ(id.text(), lid);

    QLineEdit desc("old");
    // Returns the exchange rate, not the code, and a default Money when the currency is unknown.
    EXPECT_EQ(LookupCurrency(company(), "USD", controlTarget(&id), controlTarget(&desc)),
              m("1.275"));
    EXPECT_EQ(desc.text(), "US Dollar");
    EXPECT_EQ(LookupCurrency(company(), "XXX", controlTarget(&id), controlTarget(&desc)), Money());
    EXPECT_EQ(desc.text(), "");
}

TEST_F(LookupsTest, Getters) {
    company().exec("UPDATE File SET IATANo = '91-2 345', AGTCOMNACODE = NULL");
    EXPECT_EQ(GetFileSetting(company(), "IATANo"), "91-2 345");
    EXPECT_EQ(GetFileSetting(company(), "agtcomnacode"), "");
    EXPECT_EQ(GetFileSetting(company(), "ShowBAREA"), "0");
    EXPECT_THROW(GetFileSetting(company(), "IATANo FROM File; DROP TABLE File; --"),
                 platform::UserError);
    // With an empty user code the party is found by its number; with number 0 it is found by its
    // user code.
    EXPECT_EQ(GetPartyField(company(), "", "PRTYNAME", 2001), "Sky Air");
    EXPECT_EQ(GetPartyField(company(), "C1", "NACCODE", 0), "2");
    EXPECT_EQ(GetPartyField(company(), "C9", "NACCODE", 0), "");
    EXPECT_EQ(GetAccountGroup(company(), 7), 21);
    EXPECT_EQ(GetAccountGroup(company(), 8), 0);
    company().exec("INSERT INTO ControlAccount (CTRLCODE, CTRLNACCODE) VALUES (11, 7)");
    EXPECT_EQ(GetControlAccountNominal(company(), 11), 7);
    EXPECT_EQ(GetControlAccountNominal(company(), 12), 0);
    // Product 1 has a sales account and a zero purchase account, product 2 a NULL sales account
    // and a purchase account of 50. Zero and NULL must both read as no account.
    company().exec("INSERT INTO QEL0004 (PMCODE, PMNACCODE, PMPURAC) VALUES (1, 40, 0)");
    company().exec("INSERT INTO QEL0004 (PMCODE, PMNACCODE, PMPURAC) VALUES (2, NULL, 50)");
    EXPECT_TRUE(GetProductSalesAccount(company(), 1));
    EXPECT_FALSE(GetProductPurchaseAccount(company(), 1));
    EXPECT_FALSE(GetProductSalesAccount(company(), 2));
    EXPECT_TRUE(GetProductPurchaseAccount(company(), 2));
    EXPECT_FALSE(GetProductSalesAccount(company(), 0));
    EXPECT_EQ(GetVoucherFormat(company(), 1), "REC");
    EXPECT_EQ(GetVoucherFormat(company(), 250), "");
}

TEST_F(LookupsTest, InvoiceTemplateTriesFromMostToLeastSpecific) {
    company().exec(
        "INSERT INTO INVPRNCON (BRID, BAID, PRTYCODE, InvoiceRPT) VALUES ('B1', '', 0, '\\B1')");
    company().exec(
        "INSERT INTO INVPRNCON (BRID, BAID, PRTYCODE, InvoiceRPT) VALUES ('', 'A2', 7, '\\A2C7')");
    company().exec(
        "INSERT INTO INVPRNCON (BRID, BAID, PRTYCODE, InvoiceRPT) VALUES ('', '', 0, '\\ANY')");
    company().exec(
        "INSERT INTO INVPRNCON (BRID, BAID, PRTYCODE, InvoiceRPT) VALUES ('B3', 'A3', 0, NULL)");
    // The A2 row for party 7 would match as well, but the branch row is tried first and wins.
    EXPECT_EQ(GetInvoiceTemplate(company(), "B1", "A2", 7, ""), "\\B1");
    EXPECT_EQ(GetInvoiceTemplate(company(), "B2", "A2", 7, ""), "\\A2C7");
    EXPECT_EQ(GetInvoiceTemplate(company(), "B2", "A2", 8, "dflt"),
              "dflt"); // never the '' '' 0 row
    // The row is found although its template is NULL, so the result is empty; the default is only
    // for when no row matches.
    EXPECT_EQ(GetInvoiceTemplate(company(), "B3", "A3", 1, "dflt"), "");
}

TEST_F(LookupsTest, AgentCommission) {
    auto rate = [&](qint64 party, qint64 product, const char *type, const char *air,
                    const char *dest, const char *per, const char *amount) {
        company().exec(
            "INSERT INTO AGTCOMD (PRTYCODE, PMCODE, PType, AIRLINE, DEST, PER, AMOUNT) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {party, product, type, air, dest, m(per).toVariant(), m(amount).toVariant()});
    };
    rate(1, 5, "Adult", "BA", "JFK", "10", "0");
    rate(2, 0, "", "", "", "0", "25");
    rate(3, 0, "", "", "NCE", "2.5", "0");
    // 10 percent of 333.33 is 33.333. The type matches regardless of case.
    EXPECT_EQ(GetAgentCommission(company(), 1, 5, "adult", "BA", "JFK", m("333.33")), m("33.333"));
    EXPECT_EQ(GetAgentCommission(company(), 1, 5, "CHILD", "BA", "JFK", m("100")),
              m("10")); // step 2
    // The row's product 0 and blank fields match any sale. Its PER is 0, so the fixed amount of 25
    // is the commission whatever the 1000 sold.
    EXPECT_EQ(GetAgentCommission(company(), 2, 9, "X", "LH", "FRA", m("1000")), m("25"));
    // 2.5 percent of 99.99 is 2.49975, kept to four decimals as 2.4998. The next call fails on the
    // destination alone and gives zero.
    EXPECT_EQ(GetAgentCommission(company(), 3, 9, "X", "AF", "NCE", m("99.99")), m("2.4998"));
    EXPECT_EQ(GetAgentCommission(company(), 3, 9, "X", "AF", "PAR", m("99.99")), Money());
    EXPECT_FALSE(GetAgentCommissionVat(company()));
    company().exec("INSERT INTO AGTCOMH (VAT) VALUES (-1)");
    EXPECT_TRUE(GetAgentCommissionVat(company()));
}

TEST_F(LookupsTest, GdsUserAndCityField) {
    company().exec("INSERT INTO QGUS100 (GDS, GDSUSER, QELUSER) VALUES ('Galileo', 'AB', 'anna')");
    company().exec("INSERT INTO QGUS100 (GDS, GDSUSER, QELUSER) VALUES ('Sabre', 'AB', NULL)");
    // The same GDSUSER exists under two systems, so both values pick the row. A row with a NULL
    // QELUSER gives an empty string, while an unknown user gets the code passed in back.
    EXPECT_EQ(GetGdsUser(company(), "Galileo", "AB"), "anna");
    EXPECT_EQ(GetGdsUser(company(), "Sabre", "AB"), "");
    EXPECT_EQ(GetGdsUser(company(), "Galileo", "ZZ"), "ZZ");
    company().exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME, CITYID1) "
                   "VALUES (7, 'LHR', 'London', 'LON')");
    EXPECT_EQ(GetCityField(company(), "LHR", "CITYNAME"), "London");
    EXPECT_EQ(GetCityField(company(), "LHR", "cityid1"), "LON");
    // A numeric column comes back as text, and one left unset by the insert as an empty string.
    EXPECT_EQ(GetCityField(company(), "LHR", "citycode"), "7");
    EXPECT_EQ(GetCityField(company(), "LHR", "URL"), "");
    EXPECT_EQ(GetCityField(company(), "XXX", "CITYNAME"), "");
    EXPECT_THROW(GetCityField(company(), "LHR", "(SELECT 1)"), platform::UserError);
}
