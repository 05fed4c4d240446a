#pragma once

#include <QLabel>

// The photo of the certification screens: the picture fills the frame (scale to fill, clipped)
// and, once made tappable, reports taps.
class CertificationPhotoView : public QLabel {
    Q_OBJECT
public:
    explicit CertificationPhotoView(QWidget* parent = nullptr);

    bool isTappable() const { return m_tappable; }
    void setTappable(bool tappable);
    // A picture of the app's own, dropping any picture still loading from the network.
    void showPlaceholder();
    // The picture at the address, when it has the service's scheme (http or https); see
    // RemoteImageLoader for the rest of what is fetched.
    void loadRemote(const QString& address);

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_tappable = false;
};
