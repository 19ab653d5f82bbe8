#include "pages/PageLayers.h"

void TiBorrowedControls::Borrow(TWinControl& layer, TWinControl& page)
{
    layer_ = &layer;
    // Under: the layer's topmost first, each sent to the bottom; above: its
    // bottom one first, each brought to the front.
    while (layer.ControlCount() > 0) {
        const bool under = side_ == TiLayerSide::lsUnder;
        TControl* control = layer.Controls(under ? layer.ControlCount() - 1 : 0);
        control->SetParent(&page);
        if (under)
            control->SendToBack();
        else
            control->BringToFront();
        controls_.emplace_back(control);
    }
}

void TiBorrowedControls::GiveBack(const TWinControl& page)
{
    const std::vector<TComponentRef<TControl>> borrowed = std::move(controls_);
    controls_.clear();
    TWinControl* layer = layer_;
    layer_ = nullptr;
    for (TControl* control : borrowed) {
        if (!layer || !control || control->Parent() != &page)
            continue;
        control->SetParent(layer);
        if (side_ == TiLayerSide::lsUnder)
            control->SendToBack();
        else
            control->BringToFront();
    }
}
