/*
 * Renders text into a QR code image using libqrencode. The encoded module grid is painted as black
 * squares on white, centred in a square image.
 */
#include "common/QrCodeImage.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace {

// Modules of blank margin on each side.
constexpr int quietZone = 4;

// QRcode_free runs on every return path.
struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

namespace QrCodeImage {

QImage render(const QByteArray& text, int side)
{
    if (text.isEmpty() || side <= 0)
        return {};
    // Version 0 lets libqrencode pick the smallest symbol that fits, at error level M.
    const std::unique_ptr<QRcode, QrCodeDeleter> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M));
    if (!code)
        return {};

    // A 25-module code gives 33 modules. At side 200 each module is 6 pixels, 198 are drawn, and
    // the grid starts at 1 + 24 = 25. At side 20 each module is 1 pixel and the image grows to 33.
    const int modules = code->width + 2 * quietZone;
    const int moduleSide = std::max(1, side / modules);
    const int drawn = modules * moduleSide;
    const int imageSide = std::max(side, drawn);
    const int origin = (imageSide - drawn) / 2 + quietZone * moduleSide;

    QImage image(imageSide, imageSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The low bit of each module byte tells whether it is dark.
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(origin + x * moduleSide, origin + y * moduleSide, moduleSide, moduleSide, Qt::black);
        }
    }
    return image;
}

} // namespace QrCodeImage
