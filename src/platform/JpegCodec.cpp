/*
 * Encodes and decodes JPEG through Qt's image writer and reader over in-memory buffers; decoding
 * leaves orientation tags unapplied, so callers turn the pixels themselves.
 */
#include "platform/JpegCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace JpegCodec {

QByteArray encode(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer output(&data);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(quality);
    // A null image or a failed write gives an empty array rather than partial bytes.
    if (image.isNull() || !writer.write(image))
        return {};
    return data;
}

QImage decode(const QByteArray& data)
{
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input, "jpeg");
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace JpegCodec
