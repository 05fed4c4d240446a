#pragma once

#include <QByteArray>
#include <QString>

// A multipart/form-data body built in memory, parts in the order added. Built here rather than by
// QHttpMultiPart, whose body Qt can rewind and so would send a second time on its own.
class MultipartBody {
public:
    MultipartBody();  // with a random boundary

    void addField(const QString& name, const QByteArray& value);
    void addFile(const QString& name, const QString& fileName, const QByteArray& mimeType, const QByteArray& data);

    // "multipart/form-data; boundary=..."
    QByteArray contentType() const;
    // The parts and the closing delimiter.
    QByteArray body() const;

private:
    void addPart(const QByteArray& headers, const QByteArray& data);

    QByteArray m_boundary;
    QByteArray m_parts;
};
