#pragma once

#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/ui/CompanyFormFixture.h"

#include <QDate>
#include <QLabel>
#include <QString>
#include <QStringList>

namespace tarvik::test {

// One trading form of a company whose working date is 15/Jun/2026; the form is unloaded after
// every test, so that the next one opens it afresh.
template <typename Form> class TradingFormTest : public CompanyFormTest {
protected:
    explicit TradingFormTest(const char *formName) : formName_(QString::fromLatin1(formName)) {}

    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        core::rt().vdProgramDate = QDate(2026, 6, 15);
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm(formName_);
        CompanyFormTest::TearDown();
    }

    Form *form() { return qobject_cast<Form *>(core::FormRegistry::instance().form(formName_)); }
    QString label(const char *name) { return form()->template findChild<QLabel *>(name)->text(); }
    // A pick-list's choice going back into the form: its return rows run on these cells (the
    // second table's for the form's second pick-list).
    void pick(const char *key, const QStringList &cells, bool second = false) {
        core::ReturnContext ctx =
            core::makeReturnContext(formName_, QString::fromLatin1(key), nullptr);
        ctx.cells = cells;
        (second ? core::secondReturnTable() : core::firstReturnTable())
            .run(ctx, core::FailurePolicy::StopAtFirstFailure);
    }

private:
    QString formName_;
};

} // namespace tarvik::test
