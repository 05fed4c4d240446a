#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The pictures the local service keeps. Each upload gets a random name of its own, so an address
// cannot be guessed from a person or a date, and two uploads never replace each other.
class ImageStore {
public:
    // Keeps the bytes and answers the new name; the name the client gave is remembered beside it.
    QString add(const QByteArray& data, const QString& uploadedName = {});
    bool contains(const QString& name) const { return m_images.contains(name); }
    QByteArray data(const QString& name) const { return m_images.value(name).data; }
    QString uploadedName(const QString& name) const { return m_images.value(name).uploadedName; }

private:
    struct Image {
        QByteArray data;
        QString uploadedName;
    };
    QHash<QString, Image> m_images;
};
