#pragma once

#include "ReferenceFixture.h"
#include "support/Rows.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace tarvik::test {

// A reference window over a company whose year 2026 is open (ReferenceTest: user 1 with every
// right, every box recorded).
template <class Form> class ReferenceFormTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        if (IsSkipped())
            return;
        auto &s = core::rt();
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = QDate(2026, 4, 1);
        s.vdEDATE = QDate(2027, 3, 31);
        rows::addYear(company(), s.vsYEARID, s.vdSDATE, s.vdEDATE);
        beforeForm();
        open();
    }
    void TearDown() override {
        form.reset();
        ReferenceTest::TearDown();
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

    std::unique_ptr<Form> form;
};

} // namespace tarvik::test
