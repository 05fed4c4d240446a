#include "common/PhotoJpeg.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPhoto, "shebao.photo")

constexpr int jpegQuality = 50;

} // namespace

std::optional<PickedImage> uprightJpegPhoto(const PickedImage& photo)
{
    PickedImage result = photo;
    if (photo.orientation == ImageOrientation::Left || photo.orientation == ImageOrientation::Right) {
        qCInfo(lcPhoto) << "photo turned a quarter: redrawn upright";
        result = PickedImage{photo.uprightImage(), ImageOrientation::Up};
    } else {
        qCInfo(lcPhoto) << "photo kept as taken";
    }

    QByteArray jpeg;
    QBuffer output(&jpeg);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(result.image)) {
        qCWarning(lcPhoto) << "photo not encoded:" << writer.errorString();
        return std::nullopt;
    }

    QBuffer input(&jpeg);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input, "jpeg");
    reader.setAutoTransform(false);
    result.image = reader.read();
    if (result.image.isNull()) {
        qCWarning(lcPhoto) << "photo not decoded:" << reader.errorString();
        return std::nullopt;
    }
    return result;
}
