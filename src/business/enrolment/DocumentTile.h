#pragma once

#include <QAbstractButton>
#include <QImage>

class QLabel;

// One document tile of the enrolment form: an icon and a caption until a photo is taken, then the
// photo. A photo shows at once while it is being uploaded; the tile keeps the photo whose upload
// succeeded last, so a failed upload can go back to it. Uploads are numbered, so that only the
// answer of the newest counts.
class DocumentTile : public QAbstractButton {
    Q_OBJECT
public:
    DocumentTile(int tag, const QString& iconName, const QString& caption, QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    // The picture view (image1 to image4 of the form).
    QLabel* pictureView() const { return m_picture; }
    // The photo shown now; null while the icon and caption show.
    QImage shownPhoto() const { return m_shown; }

    // A new photo on its way to the service: shown at once; answers the upload's number.
    int beginUpload(const QImage& photo);
    bool isNewestUpload(int upload) const { return upload == m_uploads; }
    // The newest upload was stored: its photo is the tile's photo now.
    void uploadSucceeded();
    // The newest upload failed: the tile shows the photo of its last stored upload, or the icon.
    void uploadFailed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(const QImage& photo);

    int m_tag;
    QLabel* m_picture;
    QLabel* m_icon;
    QLabel* m_caption;
    QImage m_shown;
    QImage m_stored;
    int m_uploads = 0;
};
