/*
 * Wraps resizeWithImageName with a top cap at 0.8 of the height instead of its default of 0.5.
 */
#include "Classes/Other/UIImage+image.h"

#include "Classes/Other/UIImage+Extend.h"

namespace UIImage_image {

gfx::Image resizableImageWithName(const std::string& name)
{
    return UIImage_Extend::resizeWithImageName(name, 0.5, 0.8);
}

}  // namespace UIImage_image
