/*
 * Splits a multipart body into parts, using the boundary taken from the Content-Type. The helpers
 * split header values at unquoted semicolons, read named parameters and strip quotes. parse uses
 * them both for the boundary and for each part's Content-Disposition. It walks the body once from
 * the first delimiter, reading a header block and then content up to the next CRLF-led delimiter,
 * and stops at the closing "--".
 */
#include "MultipartForm.h"

namespace {

// Splits "a; b=c; d=\"e;f\"" at the semicolons that stand outside quotes.
QList<QByteArray> splitParameters(const QByteArray& value)
{
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        // Inside quotes a backslash carries the next character with it, so an escaped quote does
        // not end the quoted span.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    pieces.append(current.trimmed());
    return pieces;
}

QByteArray unquote(const QByteArray& value)
{
    // A value not wrapped in a pair of quotes comes back unchanged.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    QByteArray out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        char c = value.at(i);
        // The i + 2 bound keeps an escape from consuming the closing quote, so a backslash just
        // before it is kept as it is.
        if (c == '\\' && i + 2 < value.size())
            c = value.at(++i);
        out += c;
    }
    return out;
}

// Looks up one parameter (case-insensitive name) of a header value; found tells a present but
// empty value apart from a missing one.
QByteArray parameter(const QByteArray& headerValue, const QByteArray& name, bool* found = nullptr)
{
    const QList<QByteArray> pieces = splitParameters(headerValue);
    // Starts at 1 because the first piece is the value itself, such as "form-data", never a
    // parameter.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf('=');
        if (eq < 0)
            continue;
        // Only the header's side is lowered, so callers pass name in lower case.
        if (pieces[i].left(eq).trimmed().toLower() == name) {
            if (found)
                *found = true;
            return unquote(pieces[i].mid(eq + 1).trimmed());
        }
    }
    if (found)
        *found = false;
    return {};
}

}  // namespace

QByteArray MultipartForm::boundary(const QByteArray& contentType)
{
    const QList<QByteArray> pieces = splitParameters(contentType);
    // Only the media type before the first semicolon is checked, so "Multipart/Mixed; boundary=x"
    // also yields "x".
    if (pieces.isEmpty() || !pieces.first().toLower().startsWith("multipart/"))
        return {};
    return parameter(contentType, "boundary");
}

bool MultipartForm::parse(const QByteArray& contentType, const QByteArray& body, QList<Part>* parts)
{
    const QByteArray mark = boundary(contentType);
    if (mark.isEmpty())
        return false;
    const QByteArray delimiter = "--" + mark;
    // Every delimiter after the first must follow a CRLF, which belongs to the delimiter and not
    // to the previous part's data.
    const QByteArray separator = "\r\n" + delimiter;

    QList<Part> found;
    // Anything before the first delimiter is preamble and is skipped.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    pos += delimiter.size();
    for (;;) {
        // A body that ends right after a delimiter gives fewer than two bytes here and then fails
        // the CRLF check below.
        if (body.mid(pos, 2) == "--")
            break;  // closing delimiter
        // Transport padding may follow a delimiter before its line break.
        while (pos < body.size() && (body.at(pos) == ' ' || body.at(pos) == '\t'))
            ++pos;
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;

        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        // A part without headers starts its content right after the delimiter line.
        const bool noHeaders = body.mid(pos, 2) == "\r\n";
        if (!noHeaders && headerEnd < 0)
            return false;
        const QByteArray headerBlock = noHeaders ? QByteArray() : body.mid(pos, headerEnd - pos);
        const qsizetype dataStart = noHeaders ? pos + 2 : headerEnd + 4;

        // Content ends at the next CRLF plus delimiter and excludes that CRLF, so the content
        // itself may hold line breaks.
        const qsizetype dataEnd = body.indexOf(separator, dataStart);
        if (dataEnd < 0)
            return false;

        Part part;
        // Lines are split on LF with a trailing CR dropped, so bare-LF lines are also read. Lines
        // without a colon are ignored, and a repeated header overwrites the earlier one.
        for (const QByteArray& line : headerBlock.split('\n')) {
            const QByteArray header = line.endsWith('\r') ? line.chopped(1) : line;
            const qsizetype colon = header.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = header.left(colon).trimmed().toLower();
            const QByteArray value = header.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = parameter(value, "name");
                part.fileName = parameter(value, "filename", &part.hasFileName);
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        part.data = body.mid(dataStart, dataEnd - dataStart);
        found.append(part);
        // Moves past the delimiter. The next pass then finds either "--" for the end, or padding
        // and a CRLF before another part.
        pos = dataEnd + separator.size();
    }
    // parts is written only on success, and may be null just to validate the body.
    if (parts)
        *parts = found;
    return true;
}
