/*
 * Checks listCellText, which turns a database value into the text of a list cell, against
 * QString::number as the reference. Doubles are tried under both backends, integers under Sqlite.
 */
#include "core/ui/TextTableModel.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

using namespace tarvik;

namespace {

// A double in a list reads as it always did, 'g' with 15 digits, whichever way it is found.
TEST(ListCellText, DoublesReadAsFifteenDigitsWithoutTrailingZeros) {
    // The values sit around the points where 15 digits change the text: 0.1 + 0.2 reads 0.3,
    // 0.0001 stays plain while 0.00001234 becomes 1.234e-05, and 999999999999999.9 rounds up to
    // 1e+15.
    const double cases[] = {0,
                            1.25,
                            -3.75,
                            0.1,
                            0.1 + 0.2,
                            1.0 / 3,
                            -2.0 / 3,
                            100000,
                            1234.5678,
                            0.0001234,
                            0.0001,
                            0.00001234,
                            99999999999999.99,
                            123456789012345.6,
                            999999999999999.9,
                            1e15,
                            2.5e20,
                            17.5,
                            1e-300,
                            std::numeric_limits<double>::max()};
    for (const double v : cases)
        for (const platform::Backend b : {platform::Backend::Sqlite, platform::Backend::Postgres})
            EXPECT_EQ(core::listCellText(QVariant(v), b), QString::number(v, 'g', 15)) << v;
}

TEST(ListCellText, IntegersReadAsTheirDecimalText) {
    // The two limits have 19 digits, more than a double can hold exactly, so a detour through
    // double would show up here.
    const qint64 cases[] = {0,
                            7,
                            -7,
                            1234567890123,
                            std::numeric_limits<qint64>::max(),
                            std::numeric_limits<qint64>::min()};
    for (const qint64 v : cases)
        EXPECT_EQ(core::listCellText(QVariant(qlonglong(v)), platform::Backend::Sqlite),
                  QString::number(v))
            << v;
}

} // namespace
