/*
 * Turns quarter-turned camera photos upright, then round-trips every photo through JPEG at quality
 * 50. It returns nothing when encoding or decoding fails. It also builds a timestamped file name.
 */
#include "common/PhotoJpeg.h"

#include "platform/JpegCodec.h"

#include <QLocale>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPhoto, "shebao.photo")

constexpr int jpegQuality = 50;

} // namespace

std::optional<PickedImage> uprightJpegPhoto(const PickedImage& photo)
{
    PickedImage result = photo;
    // Only Left and Right are redrawn; any other orientation passes through unchanged.
    if (photo.orientation == ImageOrientation::Left || photo.orientation == ImageOrientation::Right) {
        qCInfo(lcPhoto) << "photo turned a quarter: redrawn upright";
        result = PickedImage{photo.uprightImage(), ImageOrientation::Up};
    } else {
        qCInfo(lcPhoto) << "photo kept as taken";
    }

    const QByteArray jpeg = JpegCodec::encode(result.image, jpegQuality);
    if (jpeg.isEmpty()) {
        qCWarning(lcPhoto) << "photo not encoded";
        return std::nullopt;
    }
    // Decoding the bytes back gives the image with the JPEG compression applied.
    result.image = JpegCodec::decode(jpeg);
    if (result.image.isNull()) {
        qCWarning(lcPhoto) << "photo not decoded";
        return std::nullopt;
    }
    return result;
}

QString documentPhotoFileName(const QDateTime& now)
{
    const int offset = now.offsetFromUtc();
    // Worked: an offset of −19800 s gives 330 minutes, so the zone reads −0530.
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + zone + QStringLiteral(".jpg");
}
