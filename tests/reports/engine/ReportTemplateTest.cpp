/*
 * Writes small JSON templates into a temporary folder, loads them through the template loader and
 * checks either the fault message or the merged result. Broken templates must give a message that
 * names the file and the spot. Valid ones show how a template takes over what its base defines,
 * and how a file name holding a year falls back to a shared one. A template's base has to be in
 * the folder before the load, as the loader finds it there by name.
 */
#include "reports/engine/ReportTemplate.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik::reports::engine;

namespace {

class ReportTemplateTest : public ::testing::Test {
protected:
    // Truncating lets a test write the same name again and again with nothing of the longer
    // earlier text left. A failed open ends only this helper, not the calling test, though the
    // test is still marked as failed.
    void write(const QString &name, const QByteArray &json) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }
    // Returns an empty text when the load succeeds, so a caller looking for part of a message
    // fails if no fault was raised.
    QString loadFault(const QString &name) {
        try {
            TemplateLoader::load(dir.path(), name);
        } catch (const tarvik::platform::UserError &e) {
            return e.message();
        }
        return {};
    }
    // Each test gets its own folder, removed with the fixture, so templates of one test are not
    // found by another.
    QTemporaryDir dir;
};

// Wraps one element in an otherwise valid template, so the fault must come from that element; its
// place then reads bands.detail.elements[0].
QByteArray withDetail(const QByteArray &element) {
    return R"({"format": "tarvik-report", "version": 1,
               "data": {"tables": [{"name": "RptSale"}]},
               "bands": {"detail": {"height": 5, "elements": [)" +
           element + "]}}}";
}

TEST_F(ReportTemplateTest, FaultsNameTheFileAndThePlace) {
    // Pairs a template with a part of the message it must raise. Some depend on how values
    // combine: margins of 30 and 30 do not fit a height of 50, group 0 does not exist where no
    // groups are defined, and table B may join on A or itself but not on C, which was not listed
    // before it.
    const std::pair<QByteArray, const char *> cases[] = {
        {"{ not json", "\"Bad.rpt\" is not valid: "},
        {R"({"version": 1, "bands": {}})", "\"format\" must be \"tarvik-report\""},
        {R"({"format": "tarvik-report", "version": 2, "bands": {}})", "version 2 is not supported"},
        {R"({"format": "tarvik-report", "version": 1})", "\"bands\" is missing"},
        {R"({"format": "tarvik-report", "version": 1, "colour": 1, "bands": {}})",
         "unknown key \"colour\""},
        {withDetail(R"({"type": "text", "x": 0, "y": 0, "width": 5, "height": 5, "colour": 2})"),
         "bands.detail.elements[0]: unknown key \"colour\""},
        {withDetail(R"({"type": "text", "x": 0, "y": 0, "height": 5})"),
         "bands.detail.elements[0]: a text needs \"width\" and \"height\""},
        {withDetail(R"({"type": "field", "x": 0, "width": 5, "height": 5, "field": "SALENO"})"),
         "\"field\" must read Table.Column"},
        {withDetail(R"({"type": "field", "width": 5, "height": 5, "total": "Sum"})"),
         "shows the total \"Sum\", which \"totals\" does not define"},
        {withDetail(R"({"type": "field", "width": 5, "height": 5, "param": "A", "field": "A.B"})"),
         "a field needs exactly one of"},
        {withDetail(R"({"type": "circle", "width": 5, "height": 5})"), "\"type\" must be one of"},
        {withDetail(R"({"type": "text", "x": "left", "width": 5, "height": 5})"),
         "\"x\" must be a number"},
        {R"({"format": "tarvik-report", "version": 1, "bands": {},
             "data": {"tables": [{"name": "RptSale; DROP TABLE RptSale"}]}})",
         "is not a valid table name"},
        {R"({"format": "tarvik-report", "version": 1, "bands": {},
             "data": {"tables": [{"name": "A"}, {"name": "B", "on": [["C.X", "B.X"]]}]}})",
         "names \"C.X\", which is not joined before it"},
        {R"({"format": "tarvik-report", "version": 1, "bands": {},
             "data": {"tables": [{"name": "A"}], "statement": "Q"}})",
         "exactly one of \"tables\", \"statement\" or \"workTable\""},
        {R"({"format": "tarvik-report", "version": 1, "bands": {},
             "totals": [{"name": "T", "field": "A.B", "reset": "group", "group": 0}]})",
         "\"group\" 0 does not exist"},
        {R"({"format": "tarvik-report", "version": 1, "bands": {},
             "page": {"height": 50, "margins": {"top": 30, "bottom": 30}}})",
         "the margins leave no room"},
        {R"({"format": "tarvik-report", "version": 1, "extends": "Bad.rpt", "bands": {}})",
         "it extends itself through Bad.rpt -> Bad.rpt"},
        {R"({"format": "tarvik-report", "version": 1, "extends": "../Base.rpt", "bands": {}})",
         "must be a plain file name"},
    };
    for (const auto &[json, fault] : cases) {
        write("Bad.rpt", json);
        // Asked for in lower case on purpose: the file must still be found, and the message must
        // show the name as it is on disk.
        const QString message = loadFault("bad.rpt");
        EXPECT_TRUE(message.contains(QString::fromUtf8(fault)))
            << fault << " / " << message.toStdString();
        EXPECT_TRUE(message.contains("\"Bad.rpt\"")) << message.toStdString();
    }
}

TEST_F(ReportTemplateTest, ExtendsMergesTheBaseUnderTheTemplate) {
    write("Base.rpt", R"({"format": "tarvik-report", "version": 1, "title": "Base",
        "page": {"width": 150, "height": 100, "margins": {"left": 5}},
        "parameters": {"Head": "base", "Foot": "base foot"},
        "data": {"tables": [{"name": "RptSale"}]},
        "bands": {"pageHeader": {"height": 6}, "detail": {"height": 5}}})");
    // Gives only what differs from the base, and names the base in another letter case to show
    // that this lookup ignores case too.
    write("Child.rpt", R"({"format": "tarvik-report", "version": 1, "extends": "BASE.rpt",
        "page": {"margins": {"top": 20}}, "parameters": {"Head": "child"},
        "bands": {"detail": {"height": 7}}})");
    const ReportTemplate t = TemplateLoader::load(dir.path(), "child.RPT");
    // The name comes from the file found, not from the spelling asked for.
    EXPECT_EQ(t.fileName, "Child.rpt");
    EXPECT_EQ(t.title, "Base");
    EXPECT_EQ(t.page.width, 150);
    // The child sets only the top margin, yet the left one of the base survives: merging goes down
    // key by key and does not replace the page or its margins as a whole.
    EXPECT_EQ(t.page.left, 5);
    EXPECT_EQ(t.page.top, 20);
    // Parameters are found under lower-case names although both files write them with a capital.
    // The child's value wins for the one both define.
    EXPECT_EQ(t.parameters.at("head"), "child");
    EXPECT_EQ(t.parameters.at("foot"), "base foot");
    EXPECT_EQ(t.pageHeader.height, 6);
    // The child's 7 replaces the base's 5 for the detail band, while the page header it leaves out
    // keeps its 6.
    EXPECT_EQ(t.detail.height, 7);
    EXPECT_EQ(t.data.tables.at(0).name, "RptSale");
}

} // namespace

namespace {

TEST_F(ReportTemplateTest, AYearWithoutItsOwnTemplateTakesTheFamilys) {
    // The braces are part of the real file name; this is the file a year without its own template
    // falls back to.
    write("Stmt_{yr}.rpt", R"({"format": "tarvik-report", "version": 1, "title": "Every year",
        "bands": {}})");
    write("Stmt_2005.rpt", R"({"format": "tarvik-report", "version": 1, "title": "2005",
        "bands": {}})");
    // Names the family file literally as its base and has no bands of its own, so they must come
    // from there.
    write("Old.rpt", R"({"format": "tarvik-report", "version": 1, "extends": "Stmt_{yr}.rpt",
        "title": "Old"})");
    EXPECT_EQ(TemplateLoader::load(dir.path(), "Stmt_2026.rpt").title, "Every year");
    // An exact file goes before the family's, even though both would fit.
    EXPECT_EQ(TemplateLoader::load(dir.path(), "Stmt_2005.rpt").title, "2005");
    EXPECT_EQ(TemplateLoader::load(dir.path(), "Old.rpt").title, "Old");
    // Only a four-digit year falls back; the fault names the file asked for.
    EXPECT_TRUE(loadFault("Stmt_26.rpt").contains("\"Stmt_26.rpt\" was not found"));
    // The year has four digits here, but there is no family file for this name, so the load still
    // fails.
    EXPECT_TRUE(loadFault("Other_2026.rpt").contains("\"Other_2026.rpt\" was not found"));
}

} // namespace
