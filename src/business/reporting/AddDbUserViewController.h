#pragma once

#include "app/SessionWait.h"
#include "business/reporting/AddDbUserViewControllerDelegate.h"
#include "common/QVBasisViewController.h"
#include "models/AccountInfo.h"
#include "platform/HttpClient.h"
#include "platform/TextField.h"

#include <QJsonValue>
#include <QPointer>
#include <QStringList>

#include <QPushButton>

// Adds a person by social-security number and name. Payer mode looks the person up, checks that
// they may pay and hands them with the grades on offer back to the opener, then closes. List mode
// adds the person to the user's list of persons paid for ("0") or reported for ("1"); leaving the
// screen after an addition tells the opener to reload.
class AddDbUserViewController : public QVBasisViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    using QVBasisViewController::QVBasisViewController;
    ~AddDbUserViewController() override;

    bool ispay() const { return m_ispay; }
    void setIspay(bool ispay) { m_ispay = ispay; }
    // Payer mode: the insurance type ("0", "1", "2"). List mode: the list kind.
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    // List mode: the insurance type sent with the addition.
    QString insuranceType() const { return m_insuranceType; }
    void setInsuranceType(const QString& insuranceType) { m_insuranceType = insuranceType; }
    AddDbUserViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the opener stays below this screen while it exists.
    void setDelegate(AddDbUserViewControllerDelegate* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void setAudioType() override;

    void initView();
    void queryAdd();
    void whenClickImage();
    void userIsPayWithAccountInfo(const AccountInfo& person);

    TextField* cardTF() const { return m_cardTF; }
    TextField* nameTF() const { return m_nameTF; }
    QPushButton* queryButton() const { return m_queryButton; }
    QStringList gradeArray() const { return m_gradeArray; }
    bool isAddUser() const { return m_isAddUser; }

    bool textFieldShouldChangeCharacters(TextField* field, int position, int length,
                                         const QString& replacement) override;

private:
    // Payer mode for flexible employment and medical insurance asks no name.
    bool asksName() const;
    void layoutForm(const QSize& size);
    void setBusy(bool busy);
    void clearEntries();
    void refocusNumberLater();
    void handleFoundUser(const QJsonValue& answer, const std::optional<NetError>& error);
    void handleAddedUser(const QJsonValue& answer, const std::optional<NetError>& error);
    void requestGrades(const AccountInfo& person);
    void handleGrades(const AccountInfo& person, const QJsonValue& answer, const std::optional<NetError>& error);
    void showAlert(const QString& title, const QString& message, bool clearsEntries);

    bool m_ispay = false;
    QString m_type;
    QString m_insuranceType;
    AddDbUserViewControllerDelegate* m_delegate = nullptr;

    QPointer<QWidget> m_background;
    QPointer<TextField> m_cardTF;
    QPointer<TextField> m_nameTF;
    QPointer<QPushButton> m_queryButton;
    // The query button stays off from the tap until the road's last answer.
    SessionWait m_query{this, [this] { setBusy(false); }};
    QString m_idcard;
    QString m_name;
    QStringList m_gradeArray;
    bool m_isAddUser = false;
    quint64 m_requestSession = 0;
};
