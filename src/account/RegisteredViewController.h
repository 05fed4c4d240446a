#pragma once

#include "common/QVBasisViewController.h"
#include "platform/HttpClient.h"
#include "platform/TextField.h"

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <optional>

class QPushButton;
class RegisteredFormView;
class RepeatingTimer;

// One form for two roads: registering a social-security number that has no account yet (type "0"),
// and setting a new password for one that has (any other type). Both prove the phone number with
// an SMS code first. A registration writes the new session as a login does and loads its accounts;
// a recovery writes nothing here and goes back to the password screen.
class RegisteredViewController : public QVBasisViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit RegisteredViewController(QObject* parent = nullptr);
    ~RegisteredViewController() override;

    QString cead() const { return m_cead; }
    void setCead(const QString& cead) { m_cead = cead; }
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    QString userName() const { return m_userName; }
    void setUserName(const QString& userName) { m_userName = userName; }
    bool isRegistration() const;

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    void whenClickImage();
    void getVerificationVode();
    void makeTimer();
    void countdown();
    void getVerify();
    void registered();

    // The account loads after a registration, for the session held now.
    void getUserOldAccountInfo();
    void getEmploymentAccountInfo();
    void getMedicalAccountInfo();

    TextField* phoneField() const;
    TextField* codeField() const;
    TextField* passwordField() const;
    TextField* confirmationField() const;
    TextField* nameField() const;  // null in a recovery
    QPushButton* validationButton() const;
    // Seconds left before another SMS code may be asked for.
    int count() const { return m_count; }
    // From the tap on the submit button until the final answer (and for good after a
    // registration): a further tap starts nothing.
    bool isSubmitting() const { return m_road != Road::Idle; }

    static constexpr double QVKeyBoardHeight = 150;
    static constexpr int countdownSeconds = 60;

    bool textFieldShouldChangeCharacters(TextField* field, int position, int length, const QString& replacement) override;
    void textFieldDidBeginEditing(TextField* field) override;
    void textFieldDidEndEditing(TextField* field) override;

private:
    class Registration;
    enum class Road { Idle, CheckingCode, Submitting, Registered };

    // What the user submitted, as the checks passed it.
    struct Submission {
        QString phone;
        QString code;
        QString password;
        QString name;
    };

    void codeRequestAnswered(const QJsonValue& answer, const std::optional<NetError>& error);
    void codeChecked(const Submission& submission, const QJsonValue& answer, const std::optional<NetError>& error);
    void passwordSet(const QJsonValue& answer, const std::optional<NetError>& error, quint64 session);
    void fail(const QString& text);

    QString m_cead;
    QString m_type;
    QString m_userName;
    QPointer<RegisteredFormView> m_form;
    QPointer<RepeatingTimer> m_timer;
    int m_count = 0;
    Road m_road = Road::Idle;
};
