#pragma once

#include <QAbstractItemModel>

#include <gtest/gtest.h>

namespace tarvik::test {

// A window's grid that reads as it scrolls: at first fewer rows than the whole report; scrolled to
// its end, the same texts as `whole` cell by cell.
template <typename Grid>
void expectScrolledToEndAsWhole(QAbstractItemModel *model, const Grid &whole) {
    EXPECT_LT(model->rowCount(), whole.rows()); // the first block only
    while (model->canFetchMore({}))
        model->fetchMore({});
    ASSERT_EQ(model->rowCount(), whole.rows());
    for (int r = 0; r < whole.rows(); ++r)
        for (int c = 0; c < whole.cols(); ++c)
            ASSERT_EQ(model->index(r, c).data().toString(), whole.text(r, c)) << r << "," << c;
}

} // namespace tarvik::test
