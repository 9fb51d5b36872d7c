#pragma once

#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "support/Rows.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace tarvik::test {

// A reference window over a company whose year 2026 is open, used by a user with every right;
// message boxes are answered by the scripted responder.
template <class Form> class ReferenceFormTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        app::registerSubsystems();
        core::resetRunTimeState();
        auto &s = core::rt();
        s.voConSystem = system();
        s.voConData = company();
        s.viUID = 1;
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = QDate(2026, 4, 1);
        s.vdEDATE = QDate(2027, 3, 31);
        system().exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)"));
        rows::addYear(company(), s.vsYEARID, s.vdSDATE, s.vdEDATE);
        beforeForm();
        open();
    }
    void TearDown() override {
        form.reset();
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }
    virtual void beforeForm() {}
    void open() {
        form = std::make_unique<Form>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    qint64 scalar(const QString &sql, const QVariantList &params = {}) {
        return platform::toInteger(company().scalar(sql, params));
    }
    // Types over a box's text and leaves the box as the user does.
    void typeAndLeave(QLineEdit *box, const QString &text) {
        box->setFocus();
        if (!text.isEmpty())
            box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    platform::ScriptedResponder messages;
    std::unique_ptr<Form> form;
};

} // namespace tarvik::test
