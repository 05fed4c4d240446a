#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;

// An asynchronous alert over the surface: title, message, a cancel button (index 0) and further
// buttons (1, 2, ...). It reports the tapped index once through clicked(), then closes and goes.
// A close by Escape counts as the cancel button (without one, Escape does nothing). There is no
// nested event loop. Title and message show bounded (DisplayText); title() and message() hold what
// is shown.
class AlertView : public QWidget {
    Q_OBJECT
public:
    AlertView(const QString& title, const QString& message, const QString& cancelButtonTitle,
              const QStringList& otherButtonTitles);

    void show();

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const { return m_buttonTitles; }

    // The same as a user's tap on the button at index; ignored after the first.
    void tapButton(int index);
    // Takes the alert away unanswered: nobody is left to act on a tap.
    void withdraw();

    // Alerts on screen now, oldest first; tests read and answer them.
    static QList<AlertView*> visibleAlerts();

signals:
    void clicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutPanel();

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    QWidget* m_panel = nullptr;
    bool m_answered = false;
    bool m_hasCancel = false;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QScrollArea* m_messageArea = nullptr;
    QList<QAbstractButton*> m_buttons;
};
