// The pricing tab: the priced lines of the folder, rebuilt by the window from the service grids.
#include "travel/folder/forms/FFolder.h"
#include "travel/folder/forms/PricingFrame.h"

#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

QWidget *FFolder::buildPricingTab() {
    auto *page = new QWidget;
    auto *frame = new PricingFrame(*model_, page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    GrdPricing = frame->GrdPricing();
    return page;
}

} // namespace tarvik::travel::folder::forms
