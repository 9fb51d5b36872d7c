/*
 * Checks two helpers that act on a form's input widgets: ArrowKeyToTab, which turns arrow keys
 * into focus moves, and the functions that empty text boxes. Real widgets are built under a plain
 * parent, the helper is called directly, and focus or contents are read back.
 */
#include "core/ui/InputFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarvik::core;

namespace {

TEST(ArrowKeyToTab, MovesTheFocus) {
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *first = new QLineEdit(&form);
    auto *second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    form.show();
    // Qt gives keyboard focus only inside the active window, so without this the focusWidget check
    // below could fail.
    QApplication::setActiveWindow(&form);
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);
    ArrowKeyToTab(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // Left leaves the focus alone; only Down and Up are expected to move it here.
    ArrowKeyToTab(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), second);
    ArrowKeyToTab(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST(ClearTextBoxes, ClearsAllOrOnlyThoseTaggedCR) {
    QWidget form;
    auto *plain = new QLineEdit(QStringLiteral("a"), &form);
    auto *cr = new QLineEdit(QStringLiteral("b"), &form);
    cr->setProperty("Tag", QStringLiteral("CR"));
    auto *lower = new QLineEdit(QStringLiteral("c"), &form);
    // The tag is compared with its case, so "cr" does not count as "CR" and this box keeps "c"
    // until everything is cleared.
    lower->setProperty("Tag", QStringLiteral("cr"));
    auto *memo = new QPlainTextEdit(QStringLiteral("d"), &form);
    memo->setProperty("Tag", QStringLiteral("CR"));
    auto *combo = new QComboBox(&form);
    combo->setEditable(true);
    combo->addItem(QStringLiteral("Travel"));
    auto *spin = new QSpinBox(&form);
    spin->setValue(5);

    ClearCrTextBoxes(&form);
    EXPECT_EQ(plain->text(), QStringLiteral("a"));
    EXPECT_EQ(cr->text(), QString());
    EXPECT_EQ(lower->text(), QStringLiteral("c"));
    EXPECT_EQ(memo->toPlainText(), QString());

    ClearAllTextBoxes(&form);
    EXPECT_EQ(plain->text(), QString());
    EXPECT_EQ(lower->text(), QString());
    // Clearing all boxes spares the editable combo and the spin box, although both have a line
    // edit inside.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Travel"));
    EXPECT_EQ(spin->value(), 5);
    // A null form must be accepted without a crash.
    ClearAllTextBoxes(nullptr);
}

} // namespace
