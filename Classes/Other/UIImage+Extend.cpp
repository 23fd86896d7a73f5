/*
 * Picks images by the screen's height, builds stretchable images from cap fractions, and keeps
 * completion and failure blocks for album saves. The blocks live in a process-wide map keyed by
 * the image's surface pointer, so copies sharing the pixels share one entry. savedPhotosAlbum
 * attaches the blocks and counts a pending save before it starts the save. The save's callback
 * goes through imageDidFinishSaving, which picks the block, drops the entry once the count reaches
 * zero, and only then runs the block. The setters make an entry without a pending save, so such an
 * entry stays until a save of that image ends.
 */
#include "Classes/Other/UIImage+Extend.h"

#include <cmath>
#include <map>

#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/Screen.h"

namespace UIImage_Extend {
namespace {

// The blocks attached to an image, keyed by its shared pixels. The entry keeps the image
// alive while saves are pending and goes when the last of them has ended.
struct Attached {
    gfx::Image image;
    Block complete, fail;
    // Counts saves started by savedPhotosAlbum that have not yet ended; it stays 0 for entries
    // made only through the setters.
    int pendingSaves = 0;
};

std::map<const void*, Attached>& attachedBlocks()
{
    // A function-local static is built on first use, so it exists before any caller reaches it,
    // whatever order the globals are initialised in.
    static std::map<const void*, Attached> table;
    return table;
}

Attached* find(const gfx::Image& image)
{
    auto it = attachedBlocks().find(image.surface());
    return it == attachedBlocks().end() ? nullptr : &it->second;
}

Attached& attach(const gfx::Image& image)
{
    // operator[] makes an empty entry when none exists, and an existing entry keeps its blocks and
    // count; the stored image copy is refreshed either way.
    auto& entry = attachedBlocks()[image.surface()];
    entry.image = image;
    return entry;
}

}  // namespace

gfx::Image launchImage()
{
    return gfx::Image::named(ui::Screen::size().height == 568 ? "LaunchImage-700-568h" : "LaunchImage-700");
}

gfx::Image deviceImageNamed(const std::string& name)
{
    // Heights are compared exactly, so a screen of any other height, for example 480, gets no
    // suffix and loads the plain name.
    double height = ui::Screen::size().height;
    const char* suffix = height == 568                   ? "_ip5"
                         : height == 667                 ? "_ip6"
                         : height == 736 || height == 414 ? "_ip6p"
                                                          : nullptr;
    if (suffix) {
        // A missing suffixed image falls through to the plain name instead of returning null.
        if (auto image = gfx::Image::named(name + suffix)) return image;
    }
    return gfx::Image::named(name);
}

gfx::Image resizeWithImageName(const std::string& name, double leftCap, double topCap)
{
    auto image = gfx::Image::named(name);
    if (!image) return image;
    auto size = image.size();
    // The caps are cut, not rounded: a 50×30 image at 0.5 and 0.5 gets caps 25 and 15, and a
    // 45-wide image gets 22 (22.5 cut).
    return image.stretchable(static_cast<int>(std::trunc(size.width * leftCap)),
                             static_cast<int>(std::trunc(size.height * topCap)));
}

Block CompleteBlock(const gfx::Image& image)
{
    auto* entry = find(image);
    return entry ? entry->complete : nullptr;
}

void setCompleteBlock(const gfx::Image& image, Block block)
{
    attach(image).complete = std::move(block);
}

Block FailBlock(const gfx::Image& image)
{
    auto* entry = find(image);
    return entry ? entry->fail : nullptr;
}

void setFailBlock(const gfx::Image& image, Block block)
{
    attach(image).fail = std::move(block);
}

void savedPhotosAlbum(const gfx::Image& image, Block completeBlock, Block failBlock)
{
    // Blocks from an earlier call on the same pixels are replaced but its pending count is kept,
    // so an earlier save still pending will also run these new blocks.
    auto& entry = attach(image);
    entry.complete = std::move(completeBlock);
    entry.fail = std::move(failBlock);
    ++entry.pendingSaves;
    // The lambda captures the image by value, which holds its pixels until the callback. The
    // library's success flag is inverted here into the failed flag.
    dev::PhotoLibrary().saveImage(image, [image](bool success) { imageDidFinishSaving(image, !success); });
}

void imageDidFinishSaving(const gfx::Image& image, bool failed)
{
    auto* entry = find(image);
    // An image with no entry is ignored, for example a report that arrives after the entry was
    // erased.
    if (!entry) return;
    // The block is copied out before the erase below, which destroys the entry it came from.
    Block block = failed ? entry->fail : entry->complete;
    // The count guard keeps an entry made only by the setters (count 0) from being erased or going
    // negative. With two saves pending, the first end leaves 1 and only the second erases the
    // entry.
    if (entry->pendingSaves > 0 && --entry->pendingSaves == 0) attachedBlocks().erase(image.surface());
    // The block runs last, after the table is updated, so a block that saves the image again
    // attaches to a fresh entry.
    if (block) block();
}

}  // namespace UIImage_Extend
