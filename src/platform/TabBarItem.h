#pragma once

#include <QPixmap>
#include <QString>

// What a screen shows as its tab: a title, an image and a selected image (drawn in their own
// colours, never tinted).
struct TabBarItem {
    QString title;
    QPixmap image;
    QPixmap selectedImage;
};
