// A record window saves a stored row only while it is the row the window loaded: a clerk whose
// copy another clerk's save has overtaken is told so, nothing is written, and the typed boxes stay.
#include "accounts/masters/LedgerFixture.h"
#include "accounts/masters/PartyStore.h"
#include "accounts/masters/forms/FCodeMaster.h"
#include "core/forms/FSetAlert.h"
#include "core/session/AlertStore.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "platform/StoredCopy.h"
#include "support/BooksAgree.h"
#include "support/KeptPasswordHash.h"
#include "support/TwoClerks.h"
#include "support/ui/CellClick.h"
#include "trading/stock/forms/FBatchMaster.h"
#include "trading/stock/forms/FInvRecord.h"
#include "trading/stock/forms/ProductEntry.h"
#include "travel/reference/FlightClasses.h"
#include "travel/reference/forms/FAirClass.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace tarvik;
using core::rt;

// Opening words of the refusal. The message goes on after them, so tests compare with startsWith,
// and a save refused because the row was deleted opens with other words and does not match this
// text.
const QString Stale = QStringLiteral("Another user changed this record after you opened it.");

// The company forms with a clerk who holds every right (the ledger forms' fixture).
class StaleRecordTest : public test::LedgerTest {
protected:
    // Windows belong to the registry, which outlives a single test, so every registered name is
    // unloaded here and no window carries typed text or a loaded record into the next test. The
    // forms go before the base fixture is torn down, while what they were opened on still stands.
    void TearDown() override {
        for (const QString &name : core::FormRegistry::instance().registeredNames())
            core::FormRegistry::instance().unloadForm(name);
        LedgerTest::TearDown();
    }

    // Every row of the statement as text, to compare what is stored before and after.
    static QStringList rowsOf(const platform::Db &db, const QString &sql) {
        // A row becomes one string with its values in SELECT order, such as "Ring the hotel at
        // nine sharp|101|0900|WIP|ann". The list keeps the order the statement gives, so a
        // statement that can return several rows needs an ORDER BY before two results can be
        // compared.
        QStringList out;
        for (const platform::Row &r : db.rows(sql)) {
            QStringList values;
            for (int i = 0; i < r.size(); ++i)
                values << r.at(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    template <typename F> F *form(const char *name) {
        return qobject_cast<F *>(core::FormRegistry::instance().form(name));
    }
    // The key typed into the window's key box and Enter pressed, as a clerk opens a record.
    static void typeKey(QWidget *f, const char *box, const char *key) {
        // The keys are inserted at the box's cursor and nothing is cleared first, so this suits a
        // box that starts empty; retypeKey is for one that already holds a number.
        auto *b = f->findChild<QLineEdit *>(box);
        b->setFocus();
        // keyClicks sends one key at a time, so whatever the window does on a clerk's edit runs as
        // it would in use. Calling setText would change the text without Qt's textEdited signal.
        QTest::keyClicks(b, key);
        QTest::keyClick(b, Qt::Key_Return);
    }
    // The number a new record's key box proposes erased, then the key typed and Enter pressed.
    static void retypeKey(QWidget *f, const char *box, const char *key) {
        auto *b = f->findChild<QLineEdit *>(box);
        b->setFocus();
        // End puts the cursor behind the last character so that Backspace eats the text from the
        // right. The loop ends only when the text is empty, so the box must be open for editing
        // when this is called.
        QTest::keyClick(b, Qt::Key_End);
        while (!b->text().isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        typeKey(f, box, key);
    }
    // ASSERT_NE needs a function returning void, and its failure leaves only this helper: the
    // calling test records the failure and runs on to its next line.
    static void click(QWidget *f, const char *button) {
        auto *b = f->findChild<QPushButton *>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

// Each record window that saves a stored row: the record stored, the window opened on it, the box
// the clerk types into, the button that saves, and another clerk's change of the same record.
struct RecordWindow {
    // Shown by SCOPED_TRACE, so a failed check names the window it belongs to.
    const char *name;
    // Run on the company connection before the window opens. An entry whose record lives in the
    // system database leaves this empty and inserts its rows inside open instead.
    std::function<void(const platform::Db &company)> store;
    std::function<QWidget *(StaleRecordTest &)> open; // shown, the record loaded, inputs open
    // Object name of the QLineEdit to type into. Null means the box cannot be looked up by name
    // before the window is ready for it, and editor supplies it.
    const char *box;
    const char *save;
    const char *otherClerk; // run on a connection of its own
    // Often a child table of the record, not the table the window is named for. It must cover the
    // row that otherClerk changes, so that the comparison also proves that change survived.
    const char *stored;     // what is compared before and after the refused save
    // A box the clerk types into that has no name of its own (a grid cell's editor, opened by a
    // click on the cell), and what the window shows of the typed text after the refusal.
    std::function<QLineEdit *(QWidget *)> editor = {};
    // Left empty when the typed box itself still holds the text after the refusal. Grid entries
    // fill it, because there the text belongs to a cell and the editor is only placed over it.
    std::function<QString(QWidget *)> kept = {};
    // Typed at the end of what the box holds. Entries such as the ticket range and the membership
    // pass a digit, so that the text stays a number.
    const char *keys = "X";
    // Chooses the connection for the other clerk's change and the database the stored rows are
    // read from: otherAdministrator and system() when true, otherClerk and company() when false.
    bool systemRecord = false; // stored in the system database
};

// Adds the ways a clerk reaches a loaded record: by key, by a pick list's call, or through the
// shared session values in rt(). The helpers are public because the table's lambdas receive a
// StaleRecordTest and cast it down to this class, which holds because the test passes its own
// object.
class StaleRecordWindows : public StaleRecordTest {
public:
    // The window built afresh for this opening.
    QWidget *openNamed(const char *name) {
        // Dropping a window left from an earlier opening means that the record, and the copy its
        // save is checked against, come from this opening.
        core::FormRegistry::instance().unloadForm(QString::fromLatin1(name));
        QWidget *f = core::FormRegistry::instance().form(name);
        // The window has to be visible before keys and clicks are sent to it, and the table test
        // later checks that a refusal left it open.
        f->show();
        return f;
    }
    QWidget *openPartyRecord(const char *kind, qint64 code) {
        core::FormRegistry::instance().unloadForm("FRecord"); // its closing ends the edit state
        // FRecord takes no arguments: the kind of party, its code and the edit flag are put in
        // shared state before it is built. The unload above must come before the flag is set. Left
        // to openNamed, the closing of an earlier FRecord would end the edit state just prepared,
        // and the next record would not open for editing.
        main.setPanelText(4, kind);
        rt().vnRecordCode = code;
        rt().vbEditRecord = true;
        return openNamed("FRecord");
    }
    // Works like openPartyRecord with the kind fixed. No early unload is needed for the table,
    // which opens FNomRecord once.
    QWidget *openNominalRecord(qint64 code) {
        main.setPanelText(4, "Nominal");
        rt().vnRecordCode = code;
        rt().vbEditRecord = true;
        return openNamed("FNomRecord");
    }
    // A product the record window added, opened again as stored.
    QWidget *openProduct() {
        using trading::stock::forms::FInvRecord;
        // The product is first added through the window itself and then loaded again in the same
        // window, so the shared values for adding are set before openNamed and those for editing
        // only after the save.
        main.setPanelText(6, "Product");
        rt().vvADD_D = 1;
        auto *r = qobject_cast<FInvRecord *>(openNamed("FInvRecord"));
        trading::stock::forms::ProductEntry *e = r->entry();
        e->TxtCode->setText("MAP1");
        e->txtName->setText("Road map");
        e->txtAccountName->setText("Cash");
        e->txtPMPURAC->setText("Cash");
        e->txtPMCOMMAC->setText("Cash");
        e->txttaxNo->setText("1");
        e->cmbUnit->setEditText("NOS");
        e->txtUnitValue->setText("1");
        e->txtOpeningBal->setText("5");
        // cmdAdd takes over the entry's fields and BtnFinish then saves, so the order of the two
        // clicks matters; the row read below exists only after the second.
        e->cmdAdd->click();
        r->BtnFinish->click();
        // Its accounts by code, as a product picked from the lists holds them.
        company().exec("UPDATE QEL0004 SET PMNACCODE = 1, PMPURAC = 1, PMCOMMAC = 1");
        // The new product's PMCODE is not known beforehand, so it is looked up by the user code
        // typed above. The UPDATE before it has no WHERE and reaches every product in QEL0004; in
        // the table this entry runs before the batches entry stores its own product 77.
        rt().vnPMCODE =
            company().scalar("SELECT PMCODE FROM QEL0004 WHERE PMUSERCODE = 'MAP1'").toLongLong();
        rt().vbEditProduct = true;
        // Loading comes after the UPDATE on purpose. The row loaded here is the one the next save
        // is checked against, so loading earlier would make this helper's own UPDATE look like
        // another clerk's change.
        r->fnSelectRecord();
        return r;
    }
    // The system database: users and roles live there.
    platform::Db systemDb() { return system(); }
    // For windows that look their record up when Enter is pressed in the key box. Some of them
    // then show it closed for editing, and the entry presses BtnEdit itself.
    QWidget *openByKey(const char *name, const char *box, const char *key) {
        QWidget *f = openNamed(name);
        typeKey(f, box, key);
        return f;
    }
    // For windows that are handed a record by a call to a named member. The QVariant carries the
    // type the entry wrote: 3.0 goes over as a double, qint64(90) as a 64-bit integer.
    QWidget *openByCall(const char *name, const char *member, const QVariant &key) {
        QWidget *f = openNamed(name);
        core::callMember(f, QString::fromLatin1(member), {key});
        return f;
    }
    // An alert of folder 10025 opened for editing, as the folder window's history fills the
    // alert window; the folder window stands in as a bare window holding the folder number.
    QWidget *openAlert() {
        folder_ = std::make_unique<QWidget>();
        folder_->setObjectName("FFolder");
        (new QLineEdit("10025", folder_.get()))->setObjectName("txtFolder");
        auto *f = qobject_cast<core::forms::FSetAlert *>(openNamed("FSetAlert"));
        // The alert's ID is given by the database, since the entry's INSERT names none, and so it
        // is read back by folder number. The lookup relies on the folder having one alert.
        f->txtID->setText(
            company().scalar("SELECT ID FROM Message WHERE FOLDERNO = '10025'").toString());
        f->txtTime->setText("0930");
        f->txtAction->setText("Call back");
        // The box shows the action's description while Tag carries its code, here 100 for "Call
        // back", matching the Action row the entry stores. The other boxes repeat the stored
        // values too, so the clerk's typing is the one difference.
        f->txtAction->setProperty("Tag", "100");
        f->txtDesc->setText("Ring the hotel");
        return f;
    }

private:
    std::unique_ptr<QWidget> folder_;
};

// One loop takes each window through the same steps: store the record, open it, let another
// connection change it, type, save. The refusal is then checked from three sides: the message
// shown, the rows stored, and the text still in the window.
TEST_F(StaleRecordWindows, ASaveOverAnotherClerksChangeIsRefusedAndKeepsTheTypedBoxes) {
    TARVIK_REQUIRE_DATABASE();
    using W = StaleRecordWindows;
    // The entries run in order in one database and their rows stay, so keys must differ between
    // entries: the parties are 500, 600, 610, 620 and 50, for instance. Fields are filled by
    // position; a pair of {} skips editor and kept to reach keys and systemRecord, and fields left
    // off the end take their defaults.
    const RecordWindow windows[] = {
        {"customer",
         [](const platform::Db &db) { test::rows::addParty(db, 500, "NEWCO", "New Co", 0, 2); },
         [](StaleRecordTest &t) { return static_cast<W &>(t).openPartyRecord("Customer", 500); },
         "txtAlias", "BtnFinish", "UPDATE QEL0002 SET PRTYPHONE = '0207 555' WHERE PRTYCODE = 500",
         "SELECT * FROM QEL0002 WHERE PRTYCODE = 500"},
        {"bank account",
         [](const platform::Db &db) {
             // Accounts 41 and 42 are stored first because the bank row names them for cheques in
             // and cheques out. The other clerk then changes QEL0020 and not the account row, so
             // the refusal shows that the check reaches the bank details as well.
             test::rows::addAccount(db, 40, 19, "B40", "City Bank", "B");
             test::rows::addAccount(db, 41, 20, "C41", "Cheques In", "N");
             test::rows::addAccount(db, 42, 20, "C42", "Cheques Out", "N");
             db.exec("INSERT INTO QEL0020 (NACCODE, BNKACCNO, BNKRECONSILACCODE, BNKREPAIDCCODE) "
                     "VALUES (40, '12345678', 41, 42)");
         },
         [](StaleRecordTest &t) { return static_cast<W &>(t).openPartyRecord("Bank", 40); },
         "txtBankName", "BtnFinish", "UPDATE QEL0020 SET BNKPHONE = '0207 555' WHERE NACCODE = 40",
         "SELECT * FROM QEL0020 WHERE NACCODE = 40"},
        {"product", [](const platform::Db &) {},
         [](StaleRecordTest &t) { return static_cast<W &>(t).openProduct(); }, "txtName",
         "BtnFinish", "UPDATE QEL0004 SET PMALIAS = 'Atlas' WHERE PMUSERCODE = 'MAP1'",
         "SELECT * FROM QEL0004 WHERE PMUSERCODE = 'MAP1'"},
        {"nominal account",
         [](const platform::Db &db) { test::rows::addAccount(db, 200, 12, "500", "Fares"); },
         [](StaleRecordTest &t) { return static_cast<W &>(t).openNominalRecord(200); }, "txtName",
         "cmdFinish", "UPDATE QEL0011 SET NANAME = 'Air fares' WHERE NACCODE = 200",
         "SELECT * FROM QEL0011 WHERE NACCODE = 200"},
        {"representative",
         [](const platform::Db &db) {
             db.exec("INSERT INTO QEL0002_REP (REPID, REPUCODE, REPNAME, REPALIAS) VALUES (3, "
                     "'R3', 'Rita', 'RT')");
         },
         [](StaleRecordTest &t) {
             // The call takes REPID, the numeric key, and not the user code R3 that is stored
             // beside it.
             return static_cast<W &>(t).openByCall("FRepresentative", "DISPLAYReprsentative", 3.0);
         },
         "txtAlias", "BtnFinish", "UPDATE QEL0002_REP SET REPPHONE = '0207' WHERE REPID = 3",
         "SELECT * FROM QEL0002_REP WHERE REPID = 3"},
        {"marketing code",
         [](const platform::Db &db) {
             db.exec("INSERT INTO MARKETINGCODE (MCID, MCNAME) VALUES ('M1', 'Mail')");
         },
         [](StaleRecordTest &t) {
             // The key alone shows the record; BtnEdit opens the inputs. Without that click the
             // enabled check in the loop would stop the test here.
             QWidget *f = static_cast<W &>(t).openByKey("FMarketingcode", "txtID", "M1");
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         nullptr, "BtnSave", "UPDATE MARKETINGCODE SET MCNAME = 'Mailing' WHERE MCID = 'M1'",
         "SELECT * FROM MARKETINGCODE WHERE MCID = 'M1'",
         [](QWidget *f) {
             // The box is reached through the window's class and not by an object name. It stays a
             // plain text box after the refusal, so kept is left empty and its own text is
             // compared.
             return qobject_cast<accounts::masters::forms::FCodeMaster *>(f)->nameBox;
         }},
        {"currency",
         [](const platform::Db &db) {
             db.exec("INSERT INTO CURN100 (CID, CDesc, ExRate) VALUES ('USD', 'US Dollar', 1.2)");
         },
         [](StaleRecordTest &t) {
             // This clerk types into the description while the other one changes ExRate from 1.2
             // to 1.3. The save is still refused, because the check is on the row and not on the
             // columns the two happen to touch.
             return static_cast<W &>(t).openByKey("FCurrency", "txtCID", "USD");
         },
         "txtDesc", "BtnSave", "UPDATE CURN100 SET ExRate = 1.3 WHERE CID = 'USD'",
         "SELECT * FROM CURN100 WHERE CID = 'USD'"},
        {"country",
         [](const platform::Db &db) {
             db.exec("INSERT INTO CNTRY100 (CID, Country) VALUES ('FR', 'France')");
         },
         [](StaleRecordTest &t) {
             return static_cast<W &>(t).openByKey("FCountry", "txtCID", "FR");
         },
         "txtDesc", "BtnSave", "UPDATE CNTRY100 SET Country = 'French Republic' WHERE CID = 'FR'",
         "SELECT * FROM CNTRY100 WHERE CID = 'FR'"},
        {"payment term",
         [](const platform::Db &db) {
             // The clerk finds the term by its short code 30D, while the other clerk's statement
             // and the comparison use PAYMENTID 1; both mean this one row.
             db.exec("INSERT INTO PaymentTerms (PAYMENTID, PAYM, DESCRIPTION, PAYPERIOD) VALUES "
                     "(1, '30D', 'Thirty days', '30')");
         },
         [](StaleRecordTest &t) {
             return static_cast<W &>(t).openByKey("FPayTerms", "txtTerms", "30D");
         },
         "txtDescription", "BtnSave",
         "UPDATE PaymentTerms SET PAYPERIOD = '45' WHERE PAYMENTID = 1",
         "SELECT * FROM PaymentTerms WHERE PAYMENTID = 1"},
        {"account group",
         [](const platform::Db &db) {
             // INSERT with SELECT builds group 90 beneath group 12: the new row's SUBACGRPCODE is
             // 12, and PRIMEGRPCODE and TYPEOFGRP are copied from group 12. Were group 12 not
             // there, nothing would be inserted and the window would have no record to load.
             db.exec("INSERT INTO QEL0010 (ACGRPCODE, ACGRPUSRCODE, ACGRPNAME, SUBACGRPCODE, "
                     "PRIMEGRPCODE, TYPEOFGRP, HARDCODE) SELECT 90, 'TRV', 'Travel', ACGRPCODE, "
                     "PRIMEGRPCODE, TYPEOFGRP, 'F' FROM QEL0010 WHERE ACGRPCODE = 12");
         },
         [](StaleRecordTest &t) {
             return static_cast<W &>(t).openByCall("FAccGroup", "fmDisplayAcGroup", qint64(90));
         },
         "txtAcGroup", "BtnFinish", "UPDATE QEL0010 SET GROSSPRFTYN = 1 WHERE ACGRPCODE = 90",
         "SELECT * FROM QEL0010 WHERE ACGRPCODE = 90"},
        {"airline",
         [](const platform::Db &db) {
             db.exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES (125, 'BA', "
                     "'British Airways')");
         },
         [](StaleRecordTest &t) {
             return static_cast<W &>(t).openByKey("FAirways", "txtID", "BA");
         },
         "txtName", "BtnSave", "UPDATE AirwaysMaster SET AIRCOUNTRY = 'UK' WHERE AIRID = 'BA'",
         "SELECT * FROM AirwaysMaster WHERE AIRID = 'BA'"},
        {"city",
         [](const platform::Db &db) {
             db.exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES (1, 'LHR', "
                     "'London Heathrow')");
         },
         [](StaleRecordTest &t) { return static_cast<W &>(t).openByKey("FCity", "txtID", "LHR"); },
         "txtName", "BtnSave", "UPDATE CityCodes SET COUNTRY = 'GB' WHERE CITYID = 'LHR'",
         "SELECT * FROM CityCodes WHERE CITYID = 'LHR'"},
        {"project",
         [](const platform::Db &db) {
             db.exec("INSERT INTO PROJ100 (PID, PName) VALUES ('P1', 'Project One')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openByKey("FProject", "txtPID", "P1");
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtPName", "BtnSave", "UPDATE PROJ100 SET Sponsor = 'Acme' WHERE PID = 'P1'",
         "SELECT * FROM PROJ100 WHERE PID = 'P1'"},
        {"hotel",
         [](const platform::Db &db) {
             db.exec("INSERT INTO HOTE101 (HID, HName) VALUES ('AB1', 'Grand')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openByKey("FHMaster", "txtHID", "AB1");
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtHName", "BtnSave", "UPDATE HOTE101 SET EMAIL = 'desk@grand.example' WHERE HID = 'AB1'",
         "SELECT * FROM HOTE101 WHERE HID = 'AB1'"},
        {"insurance product",
         [](const platform::Db &db) {
             // The supplier must exist before the window opens, since the clerk types its user
             // code SUP1 and the insurance row holds its number, 600. Desc is quoted in the INSERT
             // because DESC is a reserved word in SQL.
             test::rows::addParty(db, 600, "SUP1", "Safe Travel", 1, 2);
             db.exec("INSERT INTO Insurance (SuppCode, Type, \"Desc\") VALUES (600, 'Annual', "
                     "'Cover')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openByKey("FInsurance", "txtType", "Annual");
             auto *supplier = f->findChild<QLineEdit *>("txtSupUcode");
             // Type and supplier together pick the product, so the supplier is typed after the
             // type. No Enter follows: typing the full code is enough to bring the record up for
             // editing.
             supplier->setFocus();
             QTest::keyClicks(supplier, "SUP1");
             return f;
         },
         "txtDesc", "BtnSave", "UPDATE Insurance SET VAT = 5 WHERE SuppCode = 600",
         "SELECT * FROM Insurance WHERE SuppCode = 600"},
        {"room type",
         [](const platform::Db &db) {
             db.exec("INSERT INTO HOTE100 (ROOMTYPE, DESCRIPTION) VALUES ('DBL', 'Double')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FRoomTypemaster");
             // An existing type is reached through BtnAdd: the code is typed as if for a new one,
             // and BtnEdit then turns the entry into an edit of the stored row.
             QTest::mouseClick(f->findChild<QPushButton *>("BtnAdd"), Qt::LeftButton);
             QTest::keyClicks(f->findChild<QLineEdit *>("txtType"), "DBL");
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtDesc", "BtnSave",
         "UPDATE HOTE100 SET DESCRIPTION = 'Double room' WHERE ROOMTYPE = 'DBL'",
         "SELECT * FROM HOTE100 WHERE ROOMTYPE = 'DBL'"},
        {"supplier's hotel",
         [](const platform::Db &db) {
             test::rows::addParty(db, 610, "SUP2", "Stay Ltd", 1, 2);
             db.exec("INSERT INTO HOTE101S (PRTYCODE, SUPPNAME, HOTELID, CPERSON) VALUES (610, "
                     "'Stay Ltd', 'AB1', 'Ann')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FHotelmaster");
             // As the supplier and hotel pick lists hand the window their choices.
             f->findChild<QLineEdit *>("txtSupp")->setText("Stay Ltd");
             // In these pick-list boxes the text is the name shown and Tag the key behind it. Both
             // tags, supplier 610 and hotel AB1, must be set before selRecords is called, and
             // BtnEdit comes after it, once there is a record to edit.
             f->findChild<QLineEdit *>("txtSupp")->setProperty("Tag", "610");
             f->findChild<QLineEdit *>("txtHotel")->setText("Grand");
             f->findChild<QLineEdit *>("txtHotel")->setProperty("Tag", "AB1");
             core::callMember(f, "selRecords", {});
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtPerson", "BtnSave", "UPDATE HOTE101S SET REP = 'Rob' WHERE PRTYCODE = 610",
         "SELECT * FROM HOTE101S WHERE PRTYCODE = 610"},
        {"agent commission",
         [](const platform::Db &db) {
             db.exec("INSERT INTO COMM100 (ACID, \"User\", Commission, Payment, UserID) VALUES "
                     "(5, 'anna', 2, 'Monthly', 3)");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FAgentCommission");
             // As the agent pick list hands the window the agent chosen.
             f->findChild<QLineEdit *>("txtUser")->setText("anna");
             // Tag is the agent's UserID, 3, and not the commission row's own ACID, 5, which the
             // other clerk's UPDATE and the comparison use.
             f->findChild<QLineEdit *>("txtUser")->setProperty("Tag", "3");
             core::callMember(f, "SelectDetails", {});
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtCommission", "BtnSave", "UPDATE COMM100 SET Payment = 'Weekly' WHERE ACID = 5",
         "SELECT * FROM COMM100 WHERE ACID = 5"},
        {"brand",
         [](const platform::Db &db) {
             db.exec("INSERT INTO QEL0004BRAND (PMBCODE, PMBRAND) VALUES (4, 'Acme')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FBrand");
             // Enter looks the code up only in the box that has the focus of the active window.
             f->activateWindow();
             // EXPECT and not ASSERT, because this lambda returns a window and GoogleTest's ASSERT
             // macros need a function returning void. If the window does not become active, the
             // failure is recorded here, ahead of the lookup that depends on it.
             EXPECT_TRUE(QTest::qWaitForWindowActive(f));
             retypeKey(f, "txtBrandCode", "4");
             return f;
         },
         "txtName", "CmdSave", "UPDATE QEL0004BRAND SET PMBRAND = 'Acme Ltd' WHERE PMBCODE = 4",
         "SELECT * FROM QEL0004BRAND WHERE PMBCODE = 4"},
        {"product group",
         [](const platform::Db &db) {
             db.exec("INSERT INTO QEL0016 (PGRCODE, PGRROUP, SUBGRPCODE, PRIMEGRPCODE, PRIMEGRP) "
                     "VALUES (8, 'Maps', 8, 8, 1)");
         },
         [](StaleRecordTest &t) {
             // FindPMGroup is given the group's PGRCODE as a double. The stored row names itself,
             // 8, as both its parent and its prime group, so no other group has to be stored for
             // it.
             return static_cast<W &>(t).openByCall("FPrdGroup", "FindPMGroup", 8.0);
         },
         "txtAcGroup", "BtnFinish", "UPDATE QEL0016 SET SUBTITLE = 'Road' WHERE PGRCODE = 8",
         "SELECT * FROM QEL0016 WHERE PGRCODE = 8"},
        {"ingredient",
         [](const platform::Db &db) {
             db.exec("INSERT INTO QEL0004CHEMICAL (CHEMCODE, CHEMICALNAME, CHEMDESC) VALUES (7, "
                     "'Salt', 'Fine')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FChemical");
             // As the pick list hands the window the ingredient chosen.
             f->findChild<QLineEdit *>("txtCheCode")->setText("7");
             return f;
         },
         "txtChemical", "BtnFinish",
         "UPDATE QEL0004CHEMICAL SET CHEMDESC = 'Coarse' WHERE CHEMCODE = 7",
         "SELECT * FROM QEL0004CHEMICAL WHERE CHEMCODE = 7"},
        {"passenger profile",
         [](const platform::Db &db) {
             db.exec("INSERT INTO QTP100 (PPID, FirstName, LastName) VALUES (7, 'Ann', 'Lee')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FPassenger");
             retypeKey(f, "txtID", "7");
             // Checks that number 7 brought up the stored passenger before BtnEdit is pressed.
             // Without it, a lookup that failed would show up later as a puzzling result of the
             // save.
             EXPECT_EQ(f->findChild<QLineEdit *>("txtLN")->text(), "Lee");
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtLN", "BtnSave", "UPDATE QTP100 SET PHTel = '0207 555' WHERE PPID = 7",
         "SELECT * FROM QTP100 WHERE PPID = 7"},
        {"tax code",
         [](const platform::Db &db) {
             // Account 1, Cash, serves for both sales and purchases. It is the same account the
             // product entry uses, so this entry needs no account rows of its own.
             db.exec("INSERT INTO QEL0012 (TAXNO, TAXTYPE, TAXNAME, TAXRATE, SALEACCCODE, "
                     "SALEACNAME, PURchACCCODE, PURchNAME) VALUES (9, 'C', 'Standard', 20, 1, "
                     "'Cash', 1, 'Cash')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FVat");
             retypeKey(f, "txtTaxNo", "9");
             return f;
         },
         "txtTaxName", "BtnFinish", "UPDATE QEL0012 SET TAXRATE = 17.5 WHERE TAXNO = 9",
         "SELECT * FROM QEL0012 WHERE TAXNO = 9"},
        {"booking classes",
         [](const platform::Db &db) {
             // The record here is the airline's whole set of classes. The other clerk changes no
             // loaded row but adds class F beside Y, and the save must still be refused. ORDER BY
             // CLASTYP keeps F before Y in both readings.
             db.exec("INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES ('BA', 'Y', "
                     "'Economy')");
         },
         [](StaleRecordTest &t) {
             auto *f = qobject_cast<travel::reference::forms::FAirClass *>(
                 static_cast<W &>(t).openNamed("FAirClass"));
             f->Read("BA"); // as the airline pick list hands it over
             QTest::mouseClick(f->BtnEdit, Qt::LeftButton);
             return f;
         },
         nullptr, "BtnSave",
         "INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES ('BA', 'F', 'First')",
         "SELECT * FROM FLIGHTCLASS WHERE AIRID = 'BA' ORDER BY CLASTYP",
         [](QWidget *f) {
             auto *w = qobject_cast<travel::reference::forms::FAirClass *>(f);
             // The click puts the grid's combo box on the cell, so its line edit can be typed into
             // only afterwards. That is why this entry has no box name.
             test::clickCell(w->MSH, 1, 2);
             return w->CC->lineEdit();
         },
         [](QWidget *f) {
             // Reads the cell that was typed into. After Save the editor may have left the cell,
             // so its own text would not show whether the grid kept the clerk's typing.
             return qobject_cast<travel::reference::forms::FAirClass *>(f)->Gx.Grd(1, 2);
         }},
        {"ticket stock range",
         [](const platform::Db &db) {
             db.exec("INSERT INTO QATR100 (LotId, TicketStart, TicketEnd) VALUES (1, 100, 110)");
             // Both ends are included, so the lot from 100 to 110 gets eleven ticket rows, each
             // with status N, matching the range stored in QATR100.
             for (int n = 100; n <= 110; ++n)
                 db.exec("INSERT INTO QATR200 (LotId, TicketNo, Status) VALUES (1, ?, 'N')", {n});
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FTicketMaster");
             // As the range pick list hands the window the range chosen.
             f->findChild<QLineEdit *>("txtID")->setText("1");
             core::callMember(f, "selRecords", {});
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtEnd",
         "BtnSave",
         "UPDATE QATR100 SET TicketEnd = 109 WHERE LotId = 1",
         "SELECT * FROM QATR100 WHERE LotId = 1",
         {},
         {},
         "1"},
        {"travel parameters",
         [](const platform::Db &db) {
             // Here the other clerk deletes the stored row, so the comparison is between two empty
             // lists: a save that wrote the parameters back would show as a row. The loop expects
             // the wording for a changed record here too, not the one for a deleted record.
             db.exec("INSERT INTO QGUS100 (GDS, GDSUSER, QELUSER) VALUES ('Galileo', 'AB', "
                     "'admin')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FTrParameter");
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtIATANo", "BtnSave", "DELETE FROM QGUS100", "SELECT * FROM QGUS100"},
        {"hotel rate contract",
         [](const platform::Db &db) {
             // The supplier, hotel and project come first because the contract row in HOTE102
             // refers to them. Its rates are in HOTE103 and its daily commitments in HOTE104. The
             // other clerk raises a commitment from 10 to 12 and leaves HOTE102 alone, so the
             // refusal shows that the check reaches the contract's lines.
             test::rows::addParty(db, 620, "RATES", "Rate Supplier", 1, 2);
             db.exec("INSERT INTO HOTE101 (HID, HName) VALUES ('RR1', 'Rate Hotel')");
             db.exec("INSERT INTO PROJ100 (PID, PName) VALUES ('RP', 'Rate Project')");
             db.exec("INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID, Commission, Rep, ExRate) "
                     "VALUES (1, 'RR1', 620, 'RP', 5, 'Rob', 1)");
             db.exec("INSERT INTO HOTE103 (RRID, SLNO, RFrom, RTo, TYPE, Rate) VALUES (1, 1, "
                     "'2026-07-01', '2026-07-31', 'DBL', 100)");
             db.exec("INSERT INTO HOTE104 (RRID, SLNO, RBDate, Commitment, Booked, Balance, TYPE) "
                     "VALUES (1, 1, '2026-07-01', 10, 2, 8, 'DBL')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FRoomRates");
             // As the hotel, supplier and project pick lists hand the window their choices.
             for (const auto &[box, text, tag] : {std::tuple{"txtHID", "Rate Hotel", "RR1"},
                                                  std::tuple{"txtPRTYCODE", "Rate Supplier", "620"},
                                                  std::tuple{"txtPID", "Rate Project", "RP"}}) {
                 f->findChild<QLineEdit *>(box)->setText(text);
                 f->findChild<QLineEdit *>(box)->setProperty("Tag", tag);
             }
             // The contract's RRID is not passed. It is found from the three tags set above, RR1,
             // 620 and RP, so the call has to follow the loop.
             core::callMember(f, "SelectRoomRate", {});
             QTest::mouseClick(f->findChild<QPushButton *>("BtnEdit"), Qt::LeftButton);
             return f;
         },
         "txtRep", "BtnSave", "UPDATE HOTE104 SET Commitment = 12 WHERE RRID = 1",
         "SELECT * FROM HOTE104 WHERE RRID = 1"},
        {"product batches",
         [](const platform::Db &db) {
             db.exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (77, 'SALT', "
                     "'Salt')");
             db.exec("INSERT INTO QEL0004BATCH (PMCODE, PMUNIT, PMUNITVALUE, PMBATCH, MANUDATE, "
                     "EXPDATE, OPTBAL) VALUES (77, 'NOS', 1, 'B1', '2026-01-01', '2027-01-01', "
                     "5)");
         },
         [](StaleRecordTest &t) {
             // The mode is shared state the window reads, so it is set before openNamed. Setting
             // the product code afterwards is what brings up the batches of product 77.
             rt().vsBatchMode = "M"; // as the product record opens it
             QWidget *f = static_cast<W &>(t).openNamed("FBatchMaster");
             f->findChild<QLineEdit *>("txtPMCODE")->setText("77");
             return f;
         },
         nullptr, "BtnFinish", "UPDATE QEL0004BATCH SET SRATE = 3 WHERE PMCODE = 77",
         "SELECT * FROM QEL0004BATCH WHERE PMCODE = 77",
         [](QWidget *f) {
             // The editor has a name, yet it is usable only once a click has opened it on a cell.
             // The entry therefore gives no box name and finds txtGrid here, after the click.
             test::clickCell(f->findChild<QTableView *>("Grd"), 1, 1); // the batch number
             return f->findChild<QLineEdit *>("txtGrid");
         },
         [](QWidget *f) {
             return qobject_cast<trading::stock::forms::FBatchMaster *>(f)->Gx.Grd(1, 1);
         }},
        {"card type",
         [](const platform::Db &db) {
             db.exec("INSERT INTO TCRED (CARDID, CRDDESP) VALUES (3, 'Visa')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FCard");
             retypeKey(f, "txtCardId", "3");
             return f;
         },
         "txtCardDesp", "BtnSave", "UPDATE TCRED SET CRDDESP = 'Visa Debit' WHERE CARDID = 3",
         "SELECT * FROM TCRED WHERE CARDID = 3"},
        {"card processor",
         [](const platform::Db &db) {
             // The clerk looks the processor up by PDID, PD1, while its card lines hang on CARDNO
             // 5. The other clerk changes the rate in such a line, and the window's save, typed
             // into the address, must notice it.
             db.exec("INSERT INTO TCPDQ (CARDNO, PDID, ADDRESS1) VALUES (5, 'PD1', '1 High St')");
             db.exec("INSERT INTO TCPDQCARD (CARDNO, CARDID, CARDDESP, DATEF, DATET, RATE, "
                     "Posting) VALUES (5, 3, 'Visa', '2026-01-01', '2026-12-31', 2, 'Y')");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FCreditCard");
             retypeKey(f, "txtPdId", "PD1");
             return f;
         },
         "txtAddress1", "BtnSave", "UPDATE TCPDQCARD SET RATE = 3 WHERE CARDNO = 5",
         "SELECT * FROM TCPDQCARD WHERE CARDNO = 5"},
        {"petty cash box",
         [](const platform::Db &db) {
             // The petty cash box names account 45 in NACCODE, so the account is stored before it.
             test::rows::addAccount(db, 45, 19, "P45", "Petty Cash", "N");
             db.exec("INSERT INTO QPCAS100 (PID, Pettycash, NACCODE, PLimit) VALUES ('PC1', "
                     "'Front desk', 45, 100)");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FPettycashsetup");
             retypeKey(f, "TxtPID", "PC1");
             return f;
         },
         "TxtPettycash", "BtnSave", "UPDATE QPCAS100 SET PLimit = 200 WHERE PID = 'PC1'",
         "SELECT * FROM QPCAS100 WHERE PID = 'PC1'"},
        {"role",
         [](const platform::Db &) {},
         [](StaleRecordTest &t) {
             const platform::Db system = static_cast<W &>(t).systemDb();
             // Roles are in the system database, and store is handed only the company's, so the
             // rows are inserted here, before the window opens. The other administrator changes a
             // privilege and not the role row: a role and its privileges count as one record for
             // the check.
             system.exec("INSERT INTO ROLES (RID, Role) VALUES (5, 'Clerks')");
             system.exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (5, '02.02', 'All')");
             QWidget *f = static_cast<W &>(t).openNamed("FRoles");
             retypeKey(f, "txtInvNo", "5");
             return f;
         },
         "txtCust",
         "BtnSave",
         "UPDATE PRIVILEGESS SET PROP = 'View' WHERE RID = 5",
         "SELECT * FROM PRIVILEGESS WHERE RID = 5",
         {},
         {},
         "X",
         true},
        {"user",
         [](const platform::Db &) {},
         [](StaleRecordTest &t) {
             const platform::Db system = static_cast<W &>(t).systemDb();
             system.exec("INSERT INTO USERS (UID, UNAME, UPWD, BRID) VALUES (6, 'ruth', ?, 'HQ')",
                         {test::keptPasswordHash("pw")});
             QWidget *f = static_cast<W &>(t).openNamed("FUsers");
             retypeKey(f, "txtInvNo", "6");
             return f;
         },
         "txtCust",
         "BtnSave",
         "UPDATE USERS SET TIMEOUT = '00:30' WHERE UID = 6",
         "SELECT UID, UNAME, TIMEOUT, BRID FROM USERS WHERE UID = 6",
         {},
         {},
         "X",
         true},
        {"membership",
         [](const platform::Db &db) {
             // The rows go in from the ground up: customer 50, bank account 43, its bank details,
             // then the membership and its charge line, which refer to them. The other clerk
             // changes the amount on that line from 200 to 300, while this clerk types into the
             // membership's due amount.
             test::rows::addParty(db, 50, "C50", "Member Ltd", 0, 2);
             test::rows::addAccount(db, 43, 19, "B43", "Member Bank", "B");
             db.exec("INSERT INTO QEL0020 (NACCODE, BNKACCNO) VALUES (43, '12345678')");
             db.exec("INSERT INTO QEL0222 (PRTYCODE, JOININGDATE, SETUPDATE, SETUPFEE, STATUS, "
                     "CANCELDATE, REFUNDYN, REFUNDDATE, DUEAMOUNT) VALUES (50, '2026-06-15', "
                     "'2026-06-15', 0, 'A', '2026-06-15', 1, '2026-06-15', 0)");
             db.exec("INSERT INTO QEL0223 (PRTYCODE, SlNo, NACCODE, Type, Date, amount) VALUES "
                     "(50, 1, 43, 'OD', '2026-06-15', 200)");
         },
         [](StaleRecordTest &t) {
             QWidget *f = static_cast<W &>(t).openNamed("FMemberDetails");
             // As the customer pick list hands the window the customer chosen.
             f->findChild<QLineEdit *>("txtPartyCode")->setText("50");
             return f;
         },
         "txtDue",
         "cmdFinish",
         "UPDATE QEL0223 SET amount = 300 WHERE PRTYCODE = 50",
         "SELECT * FROM QEL0223 WHERE PRTYCODE = 50",
         {},
         {},
         "5"},
        {"company preferences",
         [](const platform::Db &) {},
         [](StaleRecordTest &t) {
             static_cast<W &>(t).systemDb().exec(
                 "INSERT INTO QEL0000 (COCODE, CHEAD, CCOUNTRY, CPHONE) VALUES ('C9', 'Tarvik "
                 "Travel', 'UK', '0207')");
             // The preferences window takes no key: it shows the company whose code is in the
             // session, so the code is set after the row is stored and before the window opens.
             rt().vsCOCODE = "C9";
             return static_cast<W &>(t).openNamed("FCompPreference");
         },
         "txtPhone",
         "cmdAddFinish",
         "UPDATE QEL0000 SET CFAX = '0207 556' WHERE COCODE = 'C9'",
         "SELECT * FROM QEL0000 WHERE COCODE = 'C9'",
         {},
         {},
         "5",
         true},
        {"message text",
         [](const platform::Db &) {},
         [](StaleRecordTest &t) {
             static_cast<W &>(t).systemDb().exec(
                 "INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, SYSMSG) VALUES "
                 "(99901, 'EN', 'Greeting', 'Hello', 'Information', 'N')");
             QWidget *f = static_cast<W &>(t).openNamed("FMessage");
             auto *id = f->findChild<QLineEdit *>("txtMsgID");
             id->setFocus();
             // The message appears while its number is being typed, with no Enter. The check below
             // proves that the stored text arrived; otherwise the X would be added to an empty
             // box.
             QTest::keyClicks(id, "99901");
             EXPECT_EQ(f->findChild<QLineEdit *>("txtDisplay")->text(), "Hello");
             return f;
         },
         "txtDisplay",
         "BtnSave",
         "UPDATE QMES100 SET HELPID = 'H9' WHERE ID = 99901",
         "SELECT * FROM QMES100 WHERE ID = 99901",
         {},
         {},
         "X",
         true},
        {"alert",
         [](const platform::Db &db) {
             db.exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Call back', 'U')");
             db.exec("INSERT INTO Message (FOLDERNO, USERID, ACTIONID, DETAILS, ALERTDATE, "
                     "ALERTTIME, STATUS) VALUES ('10025', 7, 100, 'Ring the hotel', "
                     "'2026-06-15', '0930', 'Open')");
         },
         [](StaleRecordTest &t) { return static_cast<W &>(t).openAlert(); }, "txtDesc",
         "cmdSaveAlert", "UPDATE Message SET STATUS = 'WIP' WHERE FOLDERNO = '10025'",
         "SELECT * FROM Message WHERE FOLDERNO = '10025'"},
    };
    // The other clerk works on connections separate from the fixture's, so the windows meet the
    // change as committed data from outside, the way a second user's save reaches them. One of
    // each kind serves the whole loop.
    platform::Db otherClerk = db().openCompanyAgain(QStringLiteral("otherClerk"));
    platform::Db otherAdministrator = db().openSystemAgain(QStringLiteral("otherAdministrator"));
    for (const RecordWindow &w : windows) {
        SCOPED_TRACE(w.name);
        w.store(company());
        QWidget *f = w.open(*this);
        ASSERT_NE(f, nullptr);
        QLineEdit *box = w.box ? f->findChild<QLineEdit *>(w.box) : w.editor(f);
        ASSERT_NE(box, nullptr);
        // A disabled box would ignore the keys, the typed text would equal the loaded text, and
        // the check that typing survived would prove nothing.
        ASSERT_TRUE(box->isEnabled());

        (w.systemRecord ? otherAdministrator : otherClerk).exec(QString::fromLatin1(w.otherClerk));
        const platform::Db &stored = w.systemRecord ? system() : company();
        // Read after the other clerk's change and before this clerk's save. Finding the same rows
        // later therefore proves two things at once: nothing was written, and the other change
        // still stands.
        const QStringList theirs = rowsOf(stored, QString::fromLatin1(w.stored));
        box->setFocus();
        // End also drops a selection made when the box took the focus, so the keys add to the text
        // and do not replace it. The representative's alias RT becomes RTX.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, w.keys);
        // Taken from the box and not put together from w.keys, so a box that reformats or refuses
        // a key is compared with what it really showed.
        const QString typed = box->text();
        // Forgets what was shown while the window opened, so lastText below can come only from
        // this save.
        responder.clear();
        click(f, w.save);

        EXPECT_TRUE(responder.lastText().startsWith(Stale)) << responder.lastText().toStdString();
        EXPECT_TRUE(responder.lastText().contains("Nothing was saved"));
        EXPECT_EQ(rowsOf(stored, QString::fromLatin1(w.stored)), theirs);
        EXPECT_EQ(w.kept ? w.kept(f) : box->text(), typed);
        EXPECT_TRUE(f->isVisible());
    }
    otherClerk.close();
    otherAdministrator.close();
    test::expectBooksAgree(company(), year);
}

// A record the window added is the record it then shows: its next saves are checked against that
// row, so a second save goes through and a change another clerk made in between is refused.
TEST_F(StaleRecordWindows, AnAddedRecordIsTheRowTheWindowsNextSaveIsCheckedAgainst) {
    TARVIK_REQUIRE_DATABASE();
    struct AddedRecord {
        // otherClerk is an UPDATE, and name is a SELECT returning the stored name as a single
        // value. The other four are object names, apart from key, which is the code typed for the
        // new record.
        const char *form, *keyBox, *key, *nameBox, *otherClerk, *name;
    };
    const AddedRecord added[] = {
        {"FMarketingcode", "txtID", "M2", "txtBrname",
         "UPDATE MARKETINGCODE SET MCNAME = 'Mailing' WHERE MCID = 'M2'",
         "SELECT MCNAME FROM MARKETINGCODE WHERE MCID = 'M2'"},
        {"FProject", "txtPID", "P2", "txtPName",
         "UPDATE PROJ100 SET PName = 'Mailing' WHERE PID = 'P2'",
         "SELECT PName FROM PROJ100 WHERE PID = 'P2'"},
        {"FHMaster", "txtHID", "H2", "txtHName",
         "UPDATE HOTE101 SET HName = 'Mailing' WHERE HID = 'H2'",
         "SELECT HName FROM HOTE101 WHERE HID = 'H2'"},
    };
    platform::Db otherClerk = db().openCompanyAgain(QStringLiteral("otherClerk"));
    for (const AddedRecord &a : added) {
        SCOPED_TRACE(a.form);
        // The same window stays open through three saves. Opening it again would load a fresh copy
        // and leave untested whether a save renews the copy.
        QWidget *f = openNamed(a.form);
        click(f, "BtnNew");
        auto *name = f->findChild<QLineEdit *>(a.nameBox);
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(f->findChild<QLineEdit *>(a.keyBox), a.key);
        QTest::keyClicks(name, "Mail");
        // Repeats a clerk's later change: BtnEdit opens the inputs again after a save, and the
        // text goes on the end of the name. Messages are cleared just before Save, so lastText is
        // the answer to that save.
        const auto saveTyped = [&](const char *typed) {
            click(f, "BtnEdit");
            name->setFocus();
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClicks(name, typed);
            responder.clear();
            click(f, "BtnSave");
        };
        responder.clear();
        click(f, "BtnSave");
        EXPECT_EQ(responder.lastText(), "Saved Successfully");

        // Mail becomes "Mail order". The save goes through only if the window took the row it had
        // just inserted as its copy; with none, or an older one, its own first save would stand in
        // the way.
        saveTyped(" order");
        EXPECT_EQ(responder.lastText(), "Saved Successfully");
        EXPECT_EQ(company().scalar(a.name).toString(), "Mail order");

        otherClerk.exec(a.otherClerk);
        // BtnEdit is pressed here after the other clerk's change and the save is still refused, so
        // the check is against the row of the window's last save and not one read anew on Edit.
        // The box holds "Mail orders" and the table "Mailing".
        saveTyped("s");
        EXPECT_TRUE(responder.lastText().startsWith(Stale)) << responder.lastText().toStdString();
        EXPECT_EQ(company().scalar(a.name).toString(), "Mailing");
        EXPECT_EQ(name->text(), "Mail orders");
    }
    otherClerk.close();
    test::expectBooksAgree(company(), year);
}

// Clients A and C open customer NEWCO; A saves a phone number, then C saves the alias it typed
// over its older copy: C is refused and A's phone stays. A copy read again after a save lets the
// window's next save through, and a record deleted meanwhile refuses as deleted.
TEST_F(StaleRecordTest, AStaleCopyOfAPartyNeverWinsAndAFreshOneSaves) {
    TARVIK_REQUIRE_DATABASE();
    using namespace accounts::masters;
    test::rows::addParty(company(), 500, "NEWCO", "New Co", 0, 2);
    platform::Db clerkA = db().openCompanyAgain(QStringLiteral("clerkA"));
    platform::Db clerkC = db().openCompanyAgain(QStringLiteral("clerkC"));
    // The copies are taken before the entries are read. In that order a change slipping in between
    // leads to a refusal; the other way round, old values could be paired with a newer copy and
    // pass the check.
    platform::StoredCopy copyA = partyCopy(clerkA, year, 500);
    platform::StoredCopy copyC = partyCopy(clerkC, year, 500);
    // The result is used without a test for a missing party because 500 was stored a few lines
    // above.
    PartyEntry a = readParty(clerkA, year, 500)->entry;
    PartyEntry c = readParty(clerkC, year, 500)->entry;
    const QDate today(2026, 6, 15);

    a.phone = "0207 555";
    // saveUnchanged runs the given write only if the stored party still equals the copy, and
    // renews the copy when the save succeeds. 7 is the user number that updateParty leaves in UID.
    platform::saveUnchanged(clerkA, copyA, [&] { updateParty(clerkA, year, 500, a, 7, today); });
    c.alias = "NEWCO LTD";
    // The refusal arrives as an exception, so reaching the line after the call is itself the
    // failure. An exception of another type is not caught and fails the test as well.
    try {
        platform::saveUnchanged(clerkC, copyC,
                                [&] { updateParty(clerkC, year, 500, c, 8, today); });
        ADD_FAILURE() << "the stale save went through";
    } catch (const platform::StaleCopyError &e) {
        EXPECT_TRUE(e.message().startsWith(Stale)) << e.message().toStdString();
    }
    auto stored =
        company().row("SELECT PRTYPHONE, PRTYALIAS, UID FROM QEL0002 WHERE PRTYCODE = 500");
    // Phone and UID 7 are clerk A's, and the alias is the one A loaded. Had C's save gone through,
    // the alias would be NEWCO LTD, the UID 8, and the phone would be overwritten by C's older
    // entry.
    EXPECT_EQ(stored->text("PRTYPHONE"), "0207 555");
    EXPECT_EQ(stored->text("PRTYALIAS"), a.alias);
    EXPECT_EQ(stored->integer("UID"), 7);

    // A's copy was read again with its save: its next change goes through.
    a.alias = "NEWCO LTD";
    // This passes without reading the party again, which shows that copyA was brought up to date
    // by the first save. With the copy as first loaded, A's own phone number would count as a
    // change.
    platform::saveUnchanged(clerkA, copyA, [&] { updateParty(clerkA, year, 500, a, 7, today); });
    stored = company().row("SELECT PRTYPHONE, PRTYALIAS FROM QEL0002 WHERE PRTYCODE = 500");
    EXPECT_EQ(stored->text("PRTYALIAS"), "NEWCO LTD");
    EXPECT_EQ(stored->text("PRTYPHONE"), "0207 555");

    // Deleted meanwhile: refused as deleted, nothing written back.
    clerkC.exec("DELETE FROM QEL0002 WHERE PRTYCODE = 500");
    // A row that is gone gets its own message, so the comparison is with different words from
    // Stale.
    try {
        platform::saveUnchanged(clerkA, copyA,
                                [&] { updateParty(clerkA, year, 500, a, 7, today); });
        ADD_FAILURE() << "the save over a deleted record went through";
    } catch (const platform::StaleCopyError &e) {
        EXPECT_TRUE(e.message().startsWith("Another user deleted this record"))
            << e.message().toStdString();
    }
    // The write must not put the party back.
    EXPECT_EQ(count("QEL0002", "PRTYCODE = 500"), 0);
    clerkA.close();
    clerkC.close();
    test::expectBooksAgree(company(), year);
}

// Two clerks holding the same copy press Save at the same moment: one change stands whole, the
// other is refused, whichever connection wins the row.
TEST_F(StaleRecordTest, TwoClerksSavingTheSameCopyAtOnceOneStandsTheOtherIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    using namespace accounts::masters;
    test::rows::addParty(company(), 500, "NEWCO", "New Co", 0, 2);
    // Both clerks start from this one copy, read before either saves, so by the time the second
    // save is checked its copy is out of date.
    const platform::StoredCopy loaded = partyCopy(company(), year, 500);
    const PartyEntry shown = readParty(company(), year, 500)->entry;
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
        // Each clerk gets a copy of its own, because saveUnchanged updates the one it is given and
        // the two run at the same time. A refusal is not caught here; it leaves the lambda, and
        // twoClerks reports it in the outcome.
        platform::StoredCopy copy = loaded;
        // Clerk 0 changes the phone as user 7 and clerk 1 the alias as user 8. With different
        // fields, a mixture of the two saves would be visible in the stored row.
        PartyEntry e = shown;
        (clerk == 0 ? e.phone : e.alias) = clerk == 0 ? "0207 555" : "NEWCO LTD";
        platform::saveUnchanged(
            on, copy, [&] { updateParty(on, year, 500, e, 7 + clerk, QDate(2026, 6, 15)); });
    });
    test::expectOneStood(outcome, Stale);
    const auto stored =
        company().row("SELECT PRTYPHONE, PRTYALIAS, UID FROM QEL0002 WHERE PRTYCODE = 500");
    // Either clerk may win, so the expected row is worked out from the outcome. If clerk 0 stood,
    // it has the new phone, the loaded alias and UID 7; if clerk 1 stood, an empty phone, NEWCO
    // LTD and UID 8.
    const bool firstStood = outcome.clerks[0].saved;
    EXPECT_EQ(stored->text("PRTYPHONE"), firstStood ? "0207 555" : "");
    EXPECT_EQ(stored->text("PRTYALIAS"), firstStood ? shown.alias : "NEWCO LTD");
    EXPECT_EQ(stored->integer("UID"), firstStood ? 7 : 8);
    test::expectBooksAgree(company(), year);
}

// Two clerks who loaded an airline without classes add one each at the same moment: the rows one
// of them added are seen by the other's check, which refuses; the airline holds one clerk's class.
TEST_F(StaleRecordTest, TwoClerksAddingToTheSameEmptySetOneStandsTheOtherIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    using namespace travel::reference;
    // BA has no classes yet, so the copy describes an empty set. There is no stored row for the
    // two saves to contend over, which makes this a harder case than two changes to one row.
    const platform::StoredCopy loaded = flightClassCopy(company(), "BA");
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
        platform::StoredCopy copy = loaded;
        // Class F comes from clerk 0 and J from clerk 1, so the type stored tells whose save
        // stood.
        const FlightClassRow row{1, clerk == 0 ? "F" : "J", clerk == 0 ? "First" : "Business"};
        platform::saveUnchanged(on, copy, [&] { replaceFlightClasses(on, "BA", {row}); });
    });
    test::expectOneStood(outcome, Stale);
    QStringList stored;
    for (const FlightClassRow &r : readFlightClasses(company(), "BA"))
        stored << r.classType;
    // The list must have exactly one entry. F and J together would mean that neither save saw the
    // other's row.
    EXPECT_EQ(stored, QStringList{outcome.clerks[0].saved ? "F" : "J"});
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// The history grid keeps an alert as it was when the folder loaded; another clerk changes the
// alert after that. Opened from the history, the alert window shows the stored row, the one its
// save is checked against, so the clerk's save keeps the other clerk's change instead of writing
// the folder's older copy over it.
TEST_F(StaleRecordWindows, TheAlertWindowOpensOnTheStoredAlertNotTheHistorysOlderCopy) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Call back', 'U')");
    // The second action is stored because the other clerk moves the alert to it: the window must
    // show "Send tickets" and code 101, neither of which is in the history's older copy.
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (101, 'Send tickets', 'U')");
    company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, FOLDERDATE) VALUES ('10025', 1, "
                   "'2026-06-01')");
    company().exec("INSERT INTO Message (FOLDERNO, USERID, ACTIONDATE, ACTIONTIME, ACTIONID, "
                   "DETAILS, ALERTDATE, ALERTTIME, STATUS) VALUES ('10025', 7, '2026-06-01', "
                   "'09:00:00', 100, 'Ring the hotel', '2026-06-15', '0930', 'Open')");
    QWidget *folder = openNamed("FFolder");
    retypeKey(folder, "txtFolder", "10025");
    auto *tabs = folder->findChild<QTabWidget *>("SSTab1");
    // The history grid is on the second tab and can take clicks only when that tab is in front, so
    // the tab is clicked first and the grid's visibility checked before it is used.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    auto *history = folder->findChild<QTableView *>("GrdHistory");
    ASSERT_TRUE(history && history->isVisible());
    // Makes sure the grid has loaded the old text before the other clerk's change. If it were
    // loaded later, history and table would agree and the test would show nothing.
    ASSERT_EQ(history->model()->index(0, 5).data().toString(), "Ring the hotel");

    platform::Db otherClerk = db().openCompanyAgain(QStringLiteral("otherClerk"));
    // Five columns change while ALERTDATE stays as it was, so the window is expected to show the
    // new values together with the old date, 2026-06-15.
    otherClerk.exec(
        "UPDATE Message SET DETAILS = 'Ring the hotel at nine', ACTIONID = 101, "
        "ALERTTIME = '0900', STATUS = 'WIP', ASSIGNED = 'ann' WHERE FOLDERNO = '10025'");
    otherClerk.close();

    QStringList shown;
    bool opened = false;
    // Set up before the double click, because the alert window has to be worked while that click
    // is still being handled. The lambda uses the test's locals by reference, and it must run
    // before the test leaves them behind.
    QTimer::singleShot(0, [&] {
        auto *alert = qobject_cast<core::forms::FSetAlert *>(
            core::FormRegistry::instance().loadedForm("FSetAlert"));
        // If the window is not there when the timer fires, nothing is typed and opened stays
        // false, which the assertion after the double click reports. loadedForm is used so that
        // the lookup itself does not create the window.
        if (!alert || !alert->isVisible())
            return;
        opened = true;
        // Gathered before the typing below, so the list holds what the window opened with. Its
        // order is that of the expected list after the double click.
        shown << alert->txtDesc->text() << alert->txtAction->text()
              << alert->txtAction->property("Tag").toString() << alert->txtTime->text()
              << alert->TxtASSIGNED->text() << alert->cmbStatus->currentText()
              << alert->dtpDate->date().toString(Qt::ISODate);
        alert->txtDesc->setFocus();
        QTest::keyClick(alert->txtDesc, Qt::Key_End);
        QTest::keyClicks(alert->txtDesc, " sharp");
        // Cleared so that the full list of messages can be compared later: the save must answer
        // with "Alert updated." and nothing else.
        responder.clear();
        click(alert, "cmdSaveAlert");
        click(alert, "BtnCancel");
    });
    test::clickCell(history, 1, 5);
    // clickCell counts the first alert as row 1 and the model counts it as row 0, so both lines
    // mean the same cell. The double click goes to the viewport because Qt item views take mouse
    // events there, and visualRect is in viewport coordinates.
    const QPoint at = history->visualRect(history->model()->index(0, 5)).center();
    QTest::mouseDClick(history->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(opened);
    EXPECT_EQ(shown, (QStringList{"Ring the hotel at nine", "Send tickets", "101", "0900", "ann",
                                  "WIP", "2026-06-15"}));
    EXPECT_EQ(responder.texts(), QStringList{"Alert updated."});
    // The details end in this clerk's " sharp" after the other clerk's "at nine", and the
    // remaining four values are the other clerk's. Had the window opened on the history's copy,
    // they would have gone back to 100, 0930, Open and no one assigned.
    EXPECT_EQ(rowsOf(company(), "SELECT DETAILS, ACTIONID, ALERTTIME, STATUS, ASSIGNED FROM "
                                "Message WHERE FOLDERNO = '10025'"),
              QStringList{"Ring the hotel at nine sharp|101|0900|WIP|ann"});
    test::expectBooksAgree(company(), year);
}

// Two clerks who opened the same alert save it at the same moment: one change stands whole, the
// other is refused, whichever connection wins the row.
TEST_F(StaleRecordTest, TwoClerksSavingTheSameAlertAtOnceOneStandsTheOtherIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Call back', 'U')");
    company().exec("INSERT INTO Message (FOLDERNO, USERID, ACTIONID, DETAILS, ALERTDATE, "
                   "ALERTTIME, STATUS) VALUES ('10025', 7, 100, 'Ring the hotel', '2026-06-15', "
                   "'0930', 'Open')");
    // The ID comes from the database, and the lookup needs no WHERE because this test stores a
    // single alert.
    const qint64 id = company().scalar("SELECT ID FROM Message").toLongLong();
    const platform::StoredCopy loaded = core::alertCopy(company(), id);
    const auto shown = core::storedAlert(company(), id, QDate(2026, 6, 1));
    ASSERT_TRUE(shown);
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
        // As with the party, the lambda takes its own copy and its own entry, since both are
        // changed while the other clerk is running.
        platform::StoredCopy copy = loaded;
        core::AlertEntry e = *shown;
        (clerk == 0 ? e.details : e.status) = clerk == 0 ? "Ring the hotel now" : "WIP";
        platform::saveUnchanged(on, copy, [&] {
            // Date and time are passed in, not read from the clock, so both saves carry the same
            // moment and differ only in the user, 7 or 8, and the field changed.
            core::saveAlert(on, e, 7 + clerk, QDateTime(QDate(2026, 6, 2), QTime(10, 0)));
        });
    });
    test::expectOneStood(outcome, Stale);
    // If clerk 0 stood, the row has the new details and the status Open; if clerk 1 stood, the old
    // details and WIP. "Ring the hotel now|WIP" would mean both had been written.
    EXPECT_EQ(
        rowsOf(company(), "SELECT DETAILS, STATUS FROM Message"),
        QStringList{outcome.clerks[0].saved ? "Ring the hotel now|Open" : "Ring the hotel|WIP"});
    test::expectBooksAgree(company(), year);
}

} // namespace
