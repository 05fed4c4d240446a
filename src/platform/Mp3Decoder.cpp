/*
 * Decoding sets up an mpg123 handle that may output only signed 16-bit samples at each rate the
 * library lists. It feeds the whole buffer in one call, then drains decoded audio in 32 KiB chunks
 * into a Clip. The clip takes its rate and channel count from the decoder's new-format notice. Any
 * failure returns a Clip holding only an error text, and the handle is deleted by its deleter on
 * every path.
 */
#include "platform/Mp3Decoder.h"

#include <mpg123.h>
#include <memory>

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

Mp3Decoder::Clip failure(const QString& error)
{
    Mp3Decoder::Clip clip;
    clip.error = error;
    return clip;
}

QString describe(mpg123_handle* handle, int code)
{
    // MPG123_ERR points to the handle's own error text, so a null handle or any other code is read
    // as a plain code.
    return QString::fromUtf8(handle && code == MPG123_ERR ? mpg123_strerror(handle) : mpg123_plain_strerror(code));
}

} // namespace

Mp3Decoder::Clip Mp3Decoder::decode(const QByteArray& mp3)
{
    if (mp3.isEmpty())
        return failure(QStringLiteral("no data"));
    int code = MPG123_OK;
    const Handle handle(mpg123_new(nullptr, &code));
    if (!handle)
        return failure(describe(nullptr, code));
    // Signed 16-bit at whatever rate and channel count the stream has: the output converts the rest.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.);
    // All formats are cleared first, so the loop below leaves 16-bit output as the only one the
    // decoder may choose.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if ((code = mpg123_open_feed(handle.get())) != MPG123_OK)
        return failure(describe(handle.get(), code));

    Clip clip;
    const auto* input = reinterpret_cast<const unsigned char*>(mp3.constData());
    size_t inputSize = size_t(mp3.size());
    unsigned char buffer[32768];
    for (;;) {
        size_t produced = 0;
        code = mpg123_decode(handle.get(), input, inputSize, buffer, sizeof buffer, &produced);
        input = nullptr;  // fed once, whole
        inputSize = 0;
        if (code == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            // A stream that changes its format midway is not one of our clips.
            if (clip.sampleRate != 0 && (clip.sampleRate != int(rate) || clip.channels != channels))
                return failure(QStringLiteral("its format changes midway"));
            clip.sampleRate = int(rate);
            clip.channels = channels;
        }
        // Appended before the code is checked, so the bytes of the call that returns NEED_MORE or
        // DONE are kept.
        clip.samples.append(reinterpret_cast<const char*>(buffer), qsizetype(produced));
        if (code == MPG123_NEED_MORE || code == MPG123_DONE)
            break;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT)
            return failure(describe(handle.get(), code));
    }
    // For example 8820 bytes of stereo give 8820 / (2 × 2) = 2205 frames; a stream with no frames
    // fails here.
    if (clip.sampleRate <= 0 || clip.channels <= 0 || clip.frameCount() == 0)
        return failure(QStringLiteral("no MPEG audio in it"));
    return clip;
}
