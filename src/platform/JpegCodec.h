#pragma once

#include <QByteArray>
#include <QImage>

// JPEG at a given quality (0 to 100), as the phone's image functions offer it.
namespace JpegCodec {

// Empty when the image cannot be encoded.
QByteArray encode(const QImage& image, int quality);
// The pixels as stored, without applying any orientation tag; null when the data do not decode.
QImage decode(const QByteArray& data);

} // namespace JpegCodec
