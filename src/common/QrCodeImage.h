#pragma once

#include <QByteArray>
#include <QImage>

// QR codes drawn from their text (by libqrencode), so that a code always says what the
// configuration says.
namespace QrCodeImage {

// A square picture of about `side` pixels: black modules on white, with the standard quiet zone of
// four modules, each module a whole number of pixels so that scanners read it sharply. A null image
// when the text cannot be encoded.
QImage render(const QByteArray& text, int side);

} // namespace QrCodeImage
