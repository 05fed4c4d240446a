#pragma once

#include "platform/ImagePicker.h"

#include <optional>

// What the photo screens hand on from the camera: a photo turned a quarter (left or right) is
// redrawn as it is displayed, with orientation up; every photo is then encoded as JPEG at quality
// 50 and decoded again, its orientation carried beside. Empty only when the codec fails.
std::optional<PickedImage> uprightJpegPhoto(const PickedImage& photo);
