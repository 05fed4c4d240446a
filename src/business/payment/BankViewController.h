#pragma once

#include "app/SessionWait.h"
#include "common/QVBasisViewController.h"
#include "models/AgentUserModel.h"
#include "models/BankEntity.h"
#include "platform/WebRequest.h"
#include "platform/WebView.h"

#include <QPointer>
#include <optional>

// "银联在钱支付": posts the payment to the service's payment page and shows what it returns, and
// the bank pages after it, in a web view. Leaving asks the service whether the person has paid.
class BankViewController : public QVBasisViewController {
    Q_OBJECT
public:
    explicit BankViewController(const BankEntity& entity, QObject* parent = nullptr);

    const BankEntity& entity() const { return m_entity; }
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    const std::optional<AgentUserModel>& daibanModelInfo() const { return m_daibanModelInfo; }
    void setDaibanModelInfo(const std::optional<AgentUserModel>& person) { m_daibanModelInfo = person; }

    void viewDidLoad() override;
    // The page plays no voice clip and leaves the bars as they are.
    void viewWillAppear(bool animated) override;
    void popView() override;

    void addScrolviewContent();
    WebView* webView() const { return m_webView; }

    // The payment page's request: the grade and year without their units, the person, and the
    // session's token when somebody is logged in (it travels in the body only).
    static WebRequest paymentRequest(const BankEntity& entity, const QString& type,
                                     const std::optional<AgentUserModel>& person, const QString& token,
                                     const QString& apiBase);

private:
    BankEntity m_entity;
    QString m_type;
    std::optional<AgentUserModel> m_daibanModelInfo;
    SessionWait m_leaving{this};
    QPointer<WebView> m_webView;
};
