#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// An image file shown filling the view. The file is read only when the view is first painted and
// decoded straight at the size shown, so pages that are never seen cost nothing and a large
// picture never sits in memory at full resolution.
class ScaledImageView : public QWidget {
    Q_OBJECT
public:
    explicit ScaledImageView(const QString& fileName, QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }
    // The picture as drawn; null until the view has been painted.
    QPixmap shownImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_fileName;
    QPixmap m_image;
};
