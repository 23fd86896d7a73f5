#include "Classes/AppShell/TCcollectionViewTagFlowLayout.h"

gfx::Size TCcollectionViewTagFlowLayout::itemSizeForIndexPath(size_t index)
{
    if (auto sizer = delegate.lock()) return sizer->sizeForItemAtIndex(*this, index);
    return itemSize;
}

void TCcollectionViewTagFlowLayout::prepareLayout(double width, size_t itemCount)
{
    itemAttributes.clear();
    contentHeight = sectionInset.top + itemSize.height;
    double x = sectionInset.left;
    double y = sectionInset.top;
    for (size_t i = 0; i < itemCount; ++i) {
        gfx::Size size = itemSizeForIndexPath(i);
        if (x + size.width + sectionInset.right / 2 > width) {
            x = sectionInset.left;
            y += size.height + minimumLineSpacing;
            contentHeight += size.height + minimumLineSpacing;
        }
        itemAttributes.push_back(gfx::Rect{{x, y}, size});
        x += size.width + minimumInteritemSpacing;
    }
    contentHeight += sectionInset.bottom;
}
