#pragma once

#include "app/SessionWait.h"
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

    // The four loads after a login, for the session held now. They write it even when the screen is
    // gone by the time they answer, but not once that session has ended.
    void getUserOldAccountInfo();
    void getEmploymentAccountInfo();
    void getMedicalAccountInfo();
    void getSSCardData();

    TextField* passwordField() const { return m_passwordTF; }
    // The login road is under way: from the tap until the login failed, the card summary failed, or
    // the way on has run. The button starts nothing meanwhile.
    bool isLoggingIn() const { return m_road != Road::Idle; }

    static constexpr double QVKeyBoardHeight = 120;

    void textFieldDidBeginEditing(TextField* field) override;
    void textFieldDidEndEditing(TextField* field) override;

private:
    class Session;
    enum class Road { Idle, AwaitingAnswer, Loading };

    QString m_idNumber;
    QPointer<AccountFormView> m_form;
    QPointer<TextField> m_passwordTF;
    void endRoad();

    Road m_road = Road::Idle;
    // The loads of the session the login started, until the card summary's answer.
    SessionWait m_loading{this, [this] { m_road = Road::Idle; }};
};
