#pragma once

#include "common/QVBasisViewController.h"
#include "models/PaymentContext.h"
#include "platform/HttpClient.h"
#include "platform/TextField.h"

#include <QJsonValue>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AccountFormView;
class KeyValueStore;

// The second step of the login: the password for a number the service knows. A successful login
// writes the session, loads the accounts and the card summary, and then goes back to where the
// login began or on to the payment that was waiting for it.
class PassWordViewController : public QVBasisViewController, public PaymentContextProperties, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit PassWordViewController(QObject* parent = nullptr);
    ~PassWordViewController() override;

    QString idNumber() const { return m_idNumber; }
    void setIdNumber(const QString& idNumber) { m_idNumber = idNumber; }


    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void whenClickImage();
    void gotoLogin();
    void forgotPassword();

    // The four loads after a login. They write the session even when the screen is gone by the
    // time they answer.
    void getUserOldAccountInfo();
    void getEmploymentAccountInfo();
    void getMedicalAccountInfo();
    void getSSCardData();
    // The residents' pension account of the session, loaded into the session and the store as the
    // login loads it; failed runs when the service has none to give.
    static void loadResidentsAccount(std::function<void()> failed);

    TextField* passwordField() const { return m_passwordTF; }
    // A login has been sent and its answer not yet handled.
    bool isLoggingIn() const { return m_loggingIn; }

    static constexpr double QVKeyBoardHeight = 120;

    void textFieldDidBeginEditing(TextField* field) override;
    void textFieldDidEndEditing(TextField* field) override;

private:
    class Session;

    QString m_idNumber;
    QPointer<AccountFormView> m_form;
    QPointer<TextField> m_passwordTF;
    std::shared_ptr<KeyValueStore> m_userCache;
    // A login is under way: further taps start nothing until its answer has been handled.
    bool m_loggingIn = false;
};
