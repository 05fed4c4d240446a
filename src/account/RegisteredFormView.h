#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class TextField;

// The registration and password-recovery form: phone, SMS code with its button, password and its
// confirmation and, for a registration, the legal name, over a submit button, in the application
// tint on white. Its frames are measured from the top of the screen, under the bars, so the form
// is placed that far above the top of the view it lies in. It reports taps on the bare background
// (which take the keyboard away).
class RegisteredFormView : public QWidget {
    Q_OBJECT
public:
    // The application tint.
    static const QColor tint;

    RegisteredFormView(bool withName, const QString& submitTitle, QWidget* parent = nullptr);

    TextField* phoneField() const { return m_phone; }
    TextField* codeField() const { return m_code; }
    TextField* passwordField() const { return m_password; }
    TextField* confirmationField() const { return m_confirmation; }
    TextField* nameField() const { return m_name; }  // null without a name
    QPushButton* codeButton() const { return m_codeButton; }
    QPushButton* submitButton() const { return m_submit; }

    // The SMS-code button counting down (disabled, the seconds left on white) or ready again
    // ("获取验证码" in white on the tint).
    void showCodeCountdown(int secondsLeft);
    void showCodeReady();

signals:
    void backgroundTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TextField* addField(const QString& placeholder, const QString& name, const QColor& placeholderColor);
    QLabel* addUnderline();
    void styleCodeButton(const QColor& background, const QColor& title);
    void layoutContent();

    TextField* m_phone = nullptr;
    TextField* m_code = nullptr;
    TextField* m_password = nullptr;
    TextField* m_confirmation = nullptr;
    TextField* m_name = nullptr;
    QList<QLabel*> m_underlines;
    QPushButton* m_codeButton = nullptr;
    QPushButton* m_submit = nullptr;
    bool m_pressed = false;
};
