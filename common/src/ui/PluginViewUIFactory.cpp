#include "ui/PluginViewUIFactory.h"

void PluginViewUIFactory::locateButton(ui::Button& button, const cg::Rect& r, const cg::EdgeInsets& i)
{
    button.setFrame(cg::Rect(r.origin.x - i.left, r.origin.y - i.top, r.size.width + i.left + i.right,
                             r.size.height + i.top + i.bottom));
    button.setImageEdgeInsets(i);
}
