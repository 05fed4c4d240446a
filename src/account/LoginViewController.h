#pragma once

#include "common/QVBasisViewController.h"
#include "models/PaymentContext.h"
#include "platform/HttpClient.h"
#include "platform/TextField.h"

#include <QImage>
#include <QJsonValue>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <optional>

class AccountFormView;
class QVTakePhotoAction;

// The first step of every login and registration: the social-security number, typed or read from a
// photographed identity card, is checked with the service, which decides between the password
// screen and the registration form. A payment context given by the opener is handed on untouched.
class LoginViewController : public QVBasisViewController, public PaymentContextProperties, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit LoginViewController(QObject* parent = nullptr);
    ~LoginViewController() override;


    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void whenClickImage();
    void clickIdCardImage();
    void gotoLogin();
    void registeredNewuUser();
    void uploadIdCardImage(const QImage& image);

    TextField* nameField() const { return m_nameTF; }
    QPushButton* loginButton() const { return m_loginBtn; }
    // The name and number read from the last recognised card (null until one is).
    QString namestr() const { return m_namestr; }
    QString idcodestr() const { return m_idcodestr; }
    // A number check has been sent and its answer not yet handled.
    bool isChecking() const { return m_checking; }

    // The keyboard height the lift assumes on this screen.
    static constexpr double QVKeyBoardHeight = 120;

    bool textFieldShouldChangeCharacters(TextField* field, int position, int length, const QString& replacement) override;
    void textFieldDidBeginEditing(TextField* field) override;
    void textFieldDidEndEditing(TextField* field) override;

private:
    void handleVerifyAnswer(const QJsonValue& answer, const std::optional<NetError>& error);
    void handleRecognition(const QJsonValue& answer, const std::optional<NetError>& error);
    void refocusLater();
    ViewController* registrationScreen() const;

    QPointer<AccountFormView> m_form;
    QPointer<TextField> m_nameTF;
    QPointer<QPushButton> m_loginBtn;
    QPointer<QVTakePhotoAction> m_photoAction;
    QString m_namestr;
    QString m_idcodestr;
    // A number check is under way: further taps start nothing until its answer has been handled.
    bool m_checking = false;
    quint64 m_checkSession = 0;
};
