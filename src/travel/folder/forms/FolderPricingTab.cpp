// The pricing tab: the priced lines of the folder, rebuilt by the window from the service grids.
#include "travel/folder/forms/FFolder.h"

namespace tarvik::travel::folder::forms {

QWidget *FFolder::buildPricingTab() {
    auto *page = new QWidget;
    GrdPricing = bindGrid(page, FolderGrid::GrdPricing, "txtGrdPricing");
    return page;
}

} // namespace tarvik::travel::folder::forms
