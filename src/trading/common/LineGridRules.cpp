/*
 * Sets up a document's line grid in two steps: the shared rules, then, for grids where the product
 * code is typed, the hooks that look it up. setTypedProductCode must come second, because both set
 * FirstColumn and the last one called decides.
 */
#include "trading/common/LineGridRules.h"

namespace tarvik::trading::common {

void setLineGridRules(core::STDGRID &g, int code, int first, int last,
                      std::initializer_list<int> lookups) {
    g.FirstColumn = first;
    g.setLastColumn(last);
    g.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    g.DeleteTestColumn = code;
    g.DeleteMovesTo = code;
    g.DeleteEntersRowAbove = true;
    for (int c : lookups) {
        g.column(c).picker = core::GridPicker::Lookup;
        g.column(c).enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    }
}

void setTypedProductCode(core::STDGRID &g, int code, int first, int product,
                         std::function<std::optional<qint64>(const QString &)> find,
                         std::function<void(qint64)> take) {
    g.FirstColumn = code;
    core::GridColumn &c = g.column(code);
    c.editor = core::GridEditor::Text;
    c.commitEachKeystroke = false;
    c.maxLength = 15; // a product's user code
    // The handler already in place is kept and called for the other columns; one assigned after
    // this call would replace the code lookup.
    const auto enter = g.BeforeEnter;
    g.BeforeEnter = [&g, code, first, product, find = std::move(find), take = std::move(take),
                     enter](int row, int col, bool &handled) {
        if (col != code) {
            if (enter)
                enter(row, col, handled);
            return;
        }
        handled = true;
        const QString typed = g.editor().text.trimmed();
        if (!typed.isEmpty()) {
            // On a match, take has charge of the line and of where editing goes next; nothing more
            // is done here.
            if (const auto found = find(typed)) {
                take(*found);
                return;
            }
        }
        // The product is cleared only when the code differs from the cell's, so Enter on an
        // unchanged code keeps the line's product.
        if (!typed.isEmpty() && typed != g.Grd(row, code).trimmed()) {
            // Hidden first, so that moving on writes nothing more.
            g.HideAll();
            g.setGrd(row, code, typed);
            g.setGrd(row, product, QString());
        }
        g.StartEdit(row, first);
    };
    const auto finish = g.BeforeFinish;
    g.BeforeFinish = [&g, code, finish](core::GridEditor o, int row, int col, QVariant &value,
                                        bool &freeze) {
        // The editor's tag is committed instead of its text, so a half-typed code is dropped; an
        // earlier handler then sees the replaced value.
        if (col == code)
            value = g.editor().tag;
        if (finish)
            finish(o, row, col, value, freeze);
    };
}

} // namespace tarvik::trading::common
