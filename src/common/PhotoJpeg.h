#pragma once

#include "platform/ImagePicker.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What the photo screens hand on from the camera: a photo turned a quarter (left or right) is
// redrawn as it is displayed, with orientation up; every photo is then encoded as JPEG at quality
// 50 and decoded again, its orientation carried beside. Empty only when the codec fails.
std::optional<PickedImage> uprightJpegPhoto(const PickedImage& photo);

// The name under which a document photo goes to the image endpoint: the time in the pattern
// "yyyy-MM-dd'T'HH:mm:ssZ" (POSIX locale, offset as +hhmm) followed by ".jpg".
QString documentPhotoFileName(const QDateTime& now);
