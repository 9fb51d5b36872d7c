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

} // namespace tarvik::trading::common
