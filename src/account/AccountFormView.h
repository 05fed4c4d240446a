#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;
class TextField;

// The body shared by the number entry and the password screen: on the pale background, the card
// picture, one centred field with its underline, the wide accent button and, where asked, a small
// link under the button's right end. It lays itself out from its own width and reports taps on
// the bare background (which take the keyboard away).
class AccountFormView : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString placeholder;
        QString buttonTitle;
        QString linkTitle;  // empty: no link
        bool secure = false;
        bool pictureTappable = false;
        QString fieldName;  // object names, for lookups
        QString buttonName;
        QString linkName;
    };

    static constexpr qreal pictureRatio = 0.607;

    explicit AccountFormView(const Content& content, QWidget* parent = nullptr);

    TextField* field() const { return m_field; }
    QPushButton* button() const { return m_button; }
    QAbstractButton* linkButton() const { return m_link; }
    QLabel* underline() const { return m_underline; }
    QWidget* picture() const;

    // What the picture shows: the card illustration until a photo replaces it.
    QImage pictureImage() const;
    void setPictureImage(const QImage& image);

    // Ready: takes touches on the accent colour. Busy: takes none and turns grey.
    void setButtonReady(bool ready);
    bool isButtonReady() const;

signals:
    void backgroundTapped();
    void pictureTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutContent();

    class PictureView;
    class LinkButton;

    PictureView* m_picture = nullptr;
    TextField* m_field = nullptr;
    QLabel* m_underline = nullptr;
    QPushButton* m_button = nullptr;
    QAbstractButton* m_link = nullptr;
    bool m_pressed = false;
};
