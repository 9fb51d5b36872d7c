#include "core/session/FormatString.h"

#include <gtest/gtest.h>

using namespace tarvik::core;

namespace {

TEST(FormatString, OneHeadingPerSegmentWithItsAlignment) {
    const auto h = parseFormatString("^S.No|<Name   |>Amount|Plain|");
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].text, "S.No");
    EXPECT_EQ(h[0].alignment, Qt::AlignHCenter);
    EXPECT_EQ(h[1].text, "Name   "); // trailing blanks stay: they size the column
    EXPECT_EQ(h[1].alignment, Qt::AlignLeft);
    EXPECT_EQ(h[2].alignment, Qt::AlignRight);
    EXPECT_EQ(h[3].text, "Plain");
    EXPECT_EQ(h[3].alignment, Qt::AlignLeft);
    EXPECT_TRUE(parseFormatString("").empty());
    // An empty segment inside the string is a column without a heading.
    EXPECT_EQ(parseFormatString("<A||>B").size(), 3u);
}

} // namespace
