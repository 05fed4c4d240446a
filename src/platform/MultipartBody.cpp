/*
 * Each added part is appended to m_parts as a delimiter line, its headers, a blank line, its data
 * and a CRLF. body() adds the closing delimiter, and contentType() gives the same boundary in
 * quotes.
 */
#include "platform/MultipartBody.h"

#include <QRandomGenerator>

namespace {

QByteArray quotedName(const QString& name)
{
    QByteArray encoded = name.toUtf8();
    // A CR or LF is turned into a space so a name cannot end its header line early.
    encoded.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + encoded + '"';
}

} // namespace

MultipartBody::MultipartBody()
{
    QByteArray random(24, Qt::Uninitialized);
    // The 24 bytes are filled as 6 quint32 values; base64url of 24 bytes is 32 characters with no
    // padding.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    m_boundary = "boundary_.oOo._" + random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

void MultipartBody::addField(const QString& name, const QByteArray& value)
{
    addPart("Content-Disposition: form-data; name=" + quotedName(name) + "\r\n", value);
}

void MultipartBody::addFile(const QString& name, const QString& fileName, const QByteArray& mimeType,
                            const QByteArray& data)
{
    addPart("Content-Disposition: form-data; name=" + quotedName(name) + "; filename=" + quotedName(fileName)
                + "\r\nContent-Type: " + mimeType + "\r\n",
            data);
}

void MultipartBody::addPart(const QByteArray& headers, const QByteArray& data)
{
    m_parts += "--" + m_boundary + "\r\n" + headers + "\r\n" + data + "\r\n";
}

QByteArray MultipartBody::contentType() const
{
    return "multipart/form-data; boundary=\"" + m_boundary + '"';
}

QByteArray MultipartBody::body() const
{
    return m_parts + "--" + m_boundary + "--\r\n";
}
