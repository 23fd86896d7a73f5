#pragma once
// One photo of an album in the photo picker, with whether it is chosen.

#include "Platform/Device/PhotoAsset.h"

struct GWLPhotoALAssets {
    dev::PhotoAsset photoALAsset;
    bool selected = false;
    bool isSelected() const { return selected; }
};
