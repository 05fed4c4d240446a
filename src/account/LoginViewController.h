#pragma once

#include "common/QVBasisViewController.h"
#include "models/PaymentContext.h"
#include "platform/HttpClient.h"
#include "platform/TextField.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include <QLabel>
#include <QPushButton>
class QVTakePhotoAction;

// The first step of every login and registration: the social-security number, typed or read from a
// photographed identity card, is checked with the service, which decides between the password
// screen and the registration form. A payment context given by the opener is handed on untouched.
class LoginViewController : public QVBasisViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit LoginViewController(QObject* parent = nullptr);
    ~LoginViewController() override;

    // The payment context of a login started from a payment.
    bool isPay() const { return m_context.isPay; }
    void setIsPay(bool isPay) { m_context.isPay = isPay; }
    QString type() const { return m_context.type; }
    void setType(const QString& type) { m_context.type = type; }
    const std::optional<PayOrderModel>& pom() const { return m_context.pom; }
    void setPom(const std::optional<PayOrderModel>& pom) { m_context.pom = pom; }
    const std::optional<AgentUserModel>& aum() const { return m_context.aum; }
    void setAum(const std::optional<AgentUserModel>& aum) { m_context.aum = aum; }
    QStringList gradeArray() const { return m_context.gradeArray; }
    void setGradeArray(const QStringList& gradeArray) { m_context.gradeArray = gradeArray; }
    QString userName() const { return m_context.userName; }
    void setUserName(const QString& userName) { m_context.userName = userName; }
    const PaymentContext& paymentContext() const { return m_context; }
    void setPaymentContext(const PaymentContext& context) { m_context = context; }

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void whenClickImage();
    void clickIdCardImage();
    void gotoLogin();
    void registeredNewuUser();
    void uploadIdCardImage(const QImage& image);

    // The number field, for the screen's own wiring and the tests.
    TextField* nameField() const { return m_nameTF; }
    QPushButton* loginButton() const { return m_loginBtn; }

    bool textFieldShouldChangeCharacters(TextField* field, int position, int length, const QString& replacement) override;
    void textFieldDidBeginEditing(TextField* field) override;
    void textFieldDidEndEditing(TextField* field) override;

private:
    void handleVerifyAnswer(const QJsonValue& answer, const std::optional<NetError>& error);
    void setLoginButtonBusy(bool busy);

    PaymentContext m_context;
    QPointer<TextField> m_nameTF;
    QPointer<QLabel> m_idCardImage;
    QPointer<QPushButton> m_loginBtn;
    QPointer<QVTakePhotoAction> m_photoAction;
    double QVKeyBoardHeight = 120;
    QString m_namestr;
    QString m_idcodestr;
    // A number check is under way: further taps start nothing until its answer has been handled.
    bool m_checking = false;
};
