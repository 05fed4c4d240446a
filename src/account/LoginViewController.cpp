#include "account/LoginViewController.h"

#include "common/QVTakePhotoAction.h"

LoginViewController::LoginViewController(QObject* parent) : QVBasisViewController(parent) {}
LoginViewController::~LoginViewController() = default;

void LoginViewController::viewDidLoad()
{
    setBarIsDiss(true);
    QVBasisViewController::viewDidLoad();
    initView();
}

void LoginViewController::setAudioType() {}
void LoginViewController::initView() { setTitleText(QStringLiteral("登录/注册")); }
void LoginViewController::whenClickImage() {}
void LoginViewController::clickIdCardImage() {}
void LoginViewController::gotoLogin() {}
void LoginViewController::registeredNewuUser() {}
void LoginViewController::uploadIdCardImage(const QImage&) {}
bool LoginViewController::textFieldShouldChangeCharacters(TextField*, int, int, const QString&) { return true; }
void LoginViewController::textFieldDidBeginEditing(TextField*) {}
void LoginViewController::textFieldDidEndEditing(TextField*) {}
void LoginViewController::handleVerifyAnswer(const QJsonValue&, const std::optional<NetError>&) {}
void LoginViewController::setLoginButtonBusy(bool) {}
