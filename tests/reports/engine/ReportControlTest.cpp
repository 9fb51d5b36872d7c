/*
 * Drives ReportControl the way a report form does: reset, settings, then setAction(1), which runs
 * the report and returns whether it worked. A run here ends in a preview window, a written PDF or
 * one message, and lastPreview is null unless a preview is open. The fixture gives each test its
 * own control and records the messages, so that a test can count them. Settings must follow reset,
 * which clears those of the earlier report.
 */
#include "ReportTestSupport.h"

#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

class ReportControlTest : public test::ReportTest {
protected:
    void TearDown() override {
        // A test may have closed its preview already, in which case lastPreview is null and there
        // is nothing to delete. One still open goes before the base fixture is torn down.
        if (ReportPreview *p = control.lastPreview())
            delete p;
        test::ReportTest::TearDown();
    }

    // What a report form does before its action.
    void prepare(const QString &file) {
        control.reset();
        // The first two parts are the name and the value, and the blanks around them do not count:
        // the page shows "Sales of April" without them.
        control.setParameterField(0, " Head; Sales of April ;true");
        control.setReportFileName(file);
        control.setWindowState(2);
        control.setConnect("DSN=Morvane;UID=sa;PWD=secret");
    }

    ReportControl control;
};

TEST_F(ReportControlTest, MissingTemplateGivesOneMessageAndTheCallerGoesOn) {
    prepare("NoSuch.rpt");
    EXPECT_FALSE(control.setAction(1));
    ASSERT_EQ(messages->records().size(), 1u);
    EXPECT_EQ(messages->lastTitle(), "Tarvik");
    EXPECT_TRUE(messages->lastText().contains("\"NoSuch.rpt\" was not found"));
    EXPECT_EQ(control.lastPreview(), nullptr);
    // The control stays usable for the next report.
    addSales();
    prepare("SalesByParty.rpt");
    EXPECT_TRUE(control.setAction(1));
    EXPECT_EQ(messages->records().size(), 1u);
}

TEST_F(ReportControlTest, FaultsOfARunAreShownOnceAndRunNothing) {
    addSales();
    writeTemplate("Broken.rpt",
                  "{\"format\": \"tarvik-report\", \"version\": 1, \"data\": "
                  "{\"tables\": [{\"name\": \"NoSuchTable\", \"columns\": [\"A\"]}]}, "
                  "\"bands\": {}}");
    struct Case {
        const char *file;
        const char *formula;
        const char *fault;
    };
    // April has 30 days, so a formula with the 31st is refused. A file name must be bare: either
    // slash, a rooted path and .. are refused even when the report itself exists, as with
    // ../SalesByParty.rpt.
    const Case cases[] = {
        // Refused before the query: the table does not exist, yet the message is the formula's.
        {"Broken.rpt", "{NoSuchTable.B} = 1", "the field {NoSuchTable.B} is not a field"},
        {"SalesByParty.rpt", "{RptSale.SALEDATE} >= Date(2006,04,31)", "not a valid date"},
        {"Broken.rpt", "", "could not read its data"},
        {"../SalesByParty.rpt", "", "must be a plain file name"},
        {"/etc/passwd", "", "must be a plain file name"},
        {"sub\\SalesByParty.rpt", "", "must be a plain file name"},
        {"..", "", "must be a plain file name"},
        {"", "", "No report file name was given"},
    };
    for (const Case &c : cases) {
        messages->clear();
        prepare(c.file);
        // Given after prepare, because that resets the control.
        control.setSelectionFormula(c.formula);
        EXPECT_FALSE(control.setAction(1)) << c.file;
        ASSERT_EQ(messages->records().size(), 1u) << c.file;
        EXPECT_EQ(messages->lastTitle(), "Tarvik");
        EXPECT_TRUE(messages->lastText().contains(c.fault)) << messages->lastText().toStdString();
        EXPECT_EQ(control.lastPreview(), nullptr);
    }
}

TEST_F(ReportControlTest, PreviewOpensMaximisedInTheMainWindowsMdiArea) {
    addSales();
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    // The name is found whatever its case: other tests ask for the same report as
    // SalesByParty.rpt.
    prepare("salesbyparty.RPT");
    control.setWindowParent(&area);
    control.setWindowTitle("April sales");
    // Two of the four switches are on. With these, print, paging and close are visible and export
    // is hidden.
    control.setDisplaySwitch(0, true);
    control.setDisplaySwitch(2, true);
    ASSERT_TRUE(control.setAction(1));
    EXPECT_TRUE(messages->records().empty());
    ReportPreview *preview = control.lastPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow *sub = area.subWindowList().first();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->windowTitle(), "April sales");
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(preview->report().pages[0].items.front().text, "Sales of April");

    const auto visible = [&](const char *name) {
        return preview->findChild<QAction *>(name)->isVisible();
    };
    EXPECT_TRUE(visible("actPrint"));
    EXPECT_FALSE(visible("actExport"));
    EXPECT_TRUE(visible("actNext"));
    EXPECT_TRUE(visible("actClose"));
    // Pages count from 0, so three steps from page 0 of 3 would reach 3; the last step stays on 2.
    preview->findChild<QAction *>("actNext")->trigger();
    preview->findChild<QAction *>("actNext")->trigger();
    preview->findChild<QAction *>("actNext")->trigger();
    EXPECT_EQ(preview->currentPage(), 2);
    preview->findChild<QAction *>("actFirst")->trigger();
    EXPECT_EQ(preview->currentPage(), 0);
    preview->setZoom(2.0);
    EXPECT_DOUBLE_EQ(preview->zoom(), 2.0);

    // Reset clears the previous report's settings.
    control.reset();
    EXPECT_TRUE(control.input().parameterFields.empty());
    EXPECT_TRUE(control.reportFileName().isEmpty());
    EXPECT_EQ(control.displaySwitches(), (std::array<bool, 4>{}));
}

// Closed by its Close button, the preview hands the area back to the window that opened it, not
// to the first window the area holds.
TEST_F(ReportControlTest, AClosedPreviewActivatesTheWindowThatOpenedIt) {
    addSales();
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QMdiSubWindow *first = area.addSubWindow(new QWidget);
    first->setWindowTitle("Folder Master");
    first->show();
    // Added second and made active before the run: were it the only window, going back to the
    // opener and going to the first window could not be told apart.
    QMdiSubWindow *opener = area.addSubWindow(new QWidget);
    opener->setWindowTitle("Sales");
    opener->show();
    area.setActiveSubWindow(opener);
    prepare("salesbyparty.RPT");
    control.setWindowParent(&area);
    ASSERT_TRUE(control.setAction(1));
    ReportPreview *preview = control.lastPreview();
    ASSERT_NE(preview, nullptr);
    // Shows that the preview took the activation; otherwise the last check could pass without
    // anything being handed back.
    ASSERT_NE(area.activeSubWindow(), opener);
    auto *bar = preview->findChild<QToolBar *>();
    ASSERT_TRUE(bar);
    // The real button is clicked, not the action triggered, so whatever the mouse click itself
    // does to the activation is part of the test.
    QWidget *close = bar->widgetForAction(preview->findChild<QAction *>("actClose"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // No event loop runs here, so a deferred delete waits until it is sent by hand; only then can
    // lastPreview turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(control.lastPreview(), nullptr);
    EXPECT_EQ(area.activeSubWindow(), opener);
}

TEST_F(ReportControlTest, WithoutAMainWindowThePreviewIsAWindowOfItsOwn) {
    addSales();
    prepare("SalesList.rpt");
    ASSERT_TRUE(control.setAction(1));
    ReportPreview *preview = control.lastPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isWindow());
    EXPECT_TRUE(preview->isMaximized());
    EXPECT_EQ(preview->windowTitle(), "Sales list");
}

TEST_F(ReportControlTest, ConnectKeepsOnlyTheDataSourceName) {
    control.setConnect("DSN=Morvane;UID=sa;PWD=secret");
    EXPECT_EQ(control.dataSourceName(), "Morvane");
    // A connect string without a DSN empties the name left by the call before.
    control.setConnect("uid=sa; pwd=x");
    EXPECT_EQ(control.dataSourceName(), "");
}

TEST_F(ReportControlTest, FileDestinationWritesThePdf) {
    addSales();
    prepare("SalesByParty.rpt");
    const QString pdf = QDir(db().folder()).filePath("out.pdf");
    control.setDestination(Destination::File);
    control.setPrintFileName(pdf);
    ASSERT_TRUE(control.setAction(1));
    // A rough floor that an empty or barely started file would miss; the content is not compared.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(control.lastPreview(), nullptr);
}

TEST_F(ReportControlTest, ParametersAndFormulaFieldsReachAReportWithoutData) {
    // There is no data section, so all the text must come from parameters and the formula. The
    // parameter "1" is a name like the others, and ReturnDueDate has the default "none", which the
    // caller leaves alone.
    writeTemplate("Vat.rpt", R"({"format": "tarvik-report", "version": 1,
        "parameters": {"ReturnDueDate": "none"},
        "bands": {"reportHeader": {"height": 20, "elements": [
          {"type": "field", "x": 0, "y": 0, "width": 80, "height": 5, "param": "Address", "canGrow": true},
          {"type": "field", "x": 0, "y": 10, "width": 40, "height": 5, "param": "1", "format": "0.00"},
          {"type": "field", "x": 40, "y": 10, "width": 40, "height": 5, "param": "ReturnDueDate"},
          {"type": "field", "x": 80, "y": 10, "width": 40, "height": 5, "formula": "Title"}]}}})");
    control.reset();
    control.setParameterField(0, " Address; 1 High Street\nLondon ;true");
    control.setParameterField(1, " 1; -12.5 ;true");
    // Two quotes inside a quoted string stand for one, so the field prints It's ours.
    control.setFormulas(0, "Title = 'It''s ours'");
    control.setReportFileName("Vat.rpt");
    ASSERT_TRUE(control.setAction(1));
    const ReportPage &page = control.lastPreview()->report().pages.at(0);
    QStringList texts;
    for (const Primitive &p : page.items)
        texts << p.text;
    // -12.5 under the format 0.00 becomes -12.50, so the value is treated as a number though it
    // was passed as text.
    EXPECT_EQ(texts, QStringList({"1 High Street\nLondon", "-12.50", "none", "It's ours"}));
    // The address grew to two lines.
    EXPECT_GT(page.items[0].rect.height(), 5.0);
}

} // namespace
