/*
 * Serves a fixed byte array once, front to back, and refuses any rewind or write.
 */
#include "platform/SingleReadBody.h"

#include <cstring>

SingleReadBody::SingleReadBody(const QByteArray& data, QObject* parent)
    : QIODevice(parent)
    , m_data(data)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SingleReadBody::bytesAvailable() const
{
    return m_data.size() - m_position + QIODevice::bytesAvailable();
}

qint64 SingleReadBody::readData(char* data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, m_data.size() - m_position);
    if (count <= 0)
        return maxSize == 0 ? 0 : -1;
    std::memcpy(data, m_data.constData() + m_position, size_t(count));
    m_position += count;
    return count;
}
