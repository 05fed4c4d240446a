/*
 * Draws one enrolment document tile. A PhotoView fills the button and paints the photo cropped to
 * fill it, with the icon and caption as its children, shown only while no photo is set. show() is
 * the only place that changes what is displayed; beginUpload, uploadSucceeded and uploadFailed
 * drive it and keep the photo on screen apart from the last stored one.
 */
#include "business/enrolment/DocumentTile.h"

#include "business/enrolment/EnrolmentStyle.h"
#include "common/ViewColor.h"

#include <QLabel>
#include <QPainter>

namespace {

// Scales the photo to fill the tile and crops what overflows, keeping its proportions.
class PhotoView : public QLabel {
public:
    using QLabel::QLabel;

    void setPhoto(const QImage& photo)
    {
        m_photo = photo;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_photo.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Example: a 400×300 photo in a 200×100 tile scales to 200×150, so target y is -25 and 25
        // points are cut from the top and from the bottom.
        const QSizeF filled = QSizeF(m_photo.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                            filled.height());
        painter.drawImage(target, m_photo);
    }

private:
    QImage m_photo;
};

} // namespace

DocumentTile::DocumentTile(int tag, const QString& iconName, const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
    , m_tag(tag)
{
    setObjectName(QStringLiteral("documentTile%1").arg(tag));
    setFocusPolicy(Qt::NoFocus);
    m_picture = new PhotoView(this);
    m_picture->setObjectName(QStringLiteral("image%1").arg(tag));
    ViewColor::setBackground(m_picture, EnrolmentStyle::tileBackground);
    // The attribute also covers the icon and caption below it, so presses fall through to the tile
    // button.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_icon = new QLabel(m_picture);
    m_icon->setPixmap(QPixmap(EnrolmentStyle::imagePath(iconName)));
    m_icon->setScaledContents(true);
    m_caption = new QLabel(caption, m_picture);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setFont(EnrolmentStyle::systemFont(11));
    m_caption->setAlignment(Qt::AlignCenter);
    ViewColor::setText(m_caption, Qt::white);
}

int DocumentTile::beginUpload(const QImage& photo)
{
    show(photo);
    // Pre-increment: the first upload is 1, and each later beginUpload makes every earlier number
    // fail isNewestUpload.
    return ++m_uploads;
}

void DocumentTile::uploadSucceeded()
{
    // Whatever is shown now becomes the fallback that uploadFailed restores.
    m_stored = m_shown;
}

void DocumentTile::uploadFailed()
{
    // With no stored photo m_stored is null, so the tile goes back to its icon and caption.
    show(m_stored);
}

void DocumentTile::show(const QImage& photo)
{
    m_shown = photo;
    // m_picture is only ever created as a PhotoView, in the constructor.
    static_cast<PhotoView*>(m_picture)->setPhoto(photo);
    m_icon->setVisible(photo.isNull());
    m_caption->setVisible(photo.isNull());
}

void DocumentTile::paintEvent(QPaintEvent*)
{
    // The picture view draws the tile.
}

void DocumentTile::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    m_picture->setGeometry(rect());
    // The icon is 90×60, centred, at y 10, so its bottom() is 69 and the caption starts at y 75.
    m_icon->setGeometry(width() / 2 - 45, 10, 90, 60);
    m_caption->setGeometry(0, m_icon->geometry().bottom() + 1 + 5, width(), 20);
}
