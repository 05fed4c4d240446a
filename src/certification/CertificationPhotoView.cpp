#include "certification/CertificationPhotoView.h"

#include "app/AppConfig.h"
#include "platform/RemoteImageLoader.h"

#include <QMouseEvent>
#include <QPixmap>

namespace {

const QString placeholderImage = QStringLiteral(":/images/user_inoc.png");

} // namespace

CertificationPhotoView::CertificationPhotoView(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("photoView"));
    setScaledContents(true);
}

void CertificationPhotoView::setTappable(bool tappable)
{
    m_tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CertificationPhotoView::showPlaceholder()
{
    RemoteImageLoader::cancel(this);
    setPixmap(QPixmap(placeholderImage));
}

void CertificationPhotoView::loadRemote(const QString& address)
{
    // The photo comes over https, or over the service's own scheme (plain http only where the
    // service itself is, the local one): an https service never has it fetched in the clear, and
    // no file or custom scheme is ever opened.
    const QUrl url(address);
    const QString scheme = url.scheme();
    const QString serviceScheme = QUrl(AppConfig::instance().apiBase()).scheme();
    const bool allowed = scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                         || scheme.compare(serviceScheme, Qt::CaseInsensitive) == 0;
    if (!allowed || !RemoteImageLoader::isLoadable(url)) {
        RemoteImageLoader::cancel(this);
        return;
    }
    RemoteImageLoader::load(this, url);
}

void CertificationPhotoView::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (m_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}
