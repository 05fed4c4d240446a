/*
 * Keeps uploaded bytes under a fresh random name of 32 hex digits ending in ".jpg", and draws
 * again on a clash so no earlier image is replaced.
 */
#include "ImageStore.h"

#include <QRandomGenerator>

QString ImageStore::add(const QByteArray& data, const QString& uploadedName)
{
    QString name;
    do {
        QByteArray random(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        name = QString::fromLatin1(random.toHex()) + QStringLiteral(".jpg");
    } while (m_images.contains(name));
    m_images.insert(name, Image{data, uploadedName});
    return name;
}
