#pragma once

#include "common/QVBasisViewController.h"

#include <QPointer>
#include <QString>

class NoticeCardView;
class QLabel;
class QPushButton;
class QScrollArea;

// "参保须知": the conditions and the payment grades of the residents' pension scheme. The user
// ticks that they have read them before the enrolment form opens.
class InsuranceToldViewController : public QVBasisViewController {
    Q_OBJECT
public:
    explicit InsuranceToldViewController(QObject* parent = nullptr);

    static const QString conditionsText;
    static const QString gradesText;

    void viewDidLoad() override;
    void setAudioType() override;

    void initView();
    NoticeCardView* addViewWithOrigin(const QString& titleImageName, const QString& title, const QString& text,
                                      bool isDyeing);
    void isAgreeTerms();
    void goAddNewUser();

    // 1 not accepted, 2 accepted.
    qint64 tag() const { return m_tag; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutNotice();

    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_content;
    QPointer<NoticeCardView> m_conditionsCard;
    QPointer<NoticeCardView> m_gradesCard;
    QPointer<QLabel> m_picture;
    QPointer<QWidget> m_bottomBar;
    QPointer<QPushButton> m_consentButton;
    QPointer<QLabel> m_iconImageView;
    QPointer<QLabel> m_consentLabel;
    QPointer<QPushButton> m_goButton;
    qint64 m_tag = 1;
};
