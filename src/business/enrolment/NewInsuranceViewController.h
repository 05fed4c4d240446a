#pragma once

#include "business/enrolment/EnrolmentForm.h"
#include "common/MySelectPickerView.h"
#include "common/PickerView.h"
#include "common/QVBasisViewController.h"
#include "platform/HttpClient.h"
#include "platform/TableView.h"
#include "platform/TextField.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <optional>

class DocumentTile;
class QVTakePhotoAction;

// "新参保": a person's enrolment in the residents' pension scheme. Four document photos, the
// personal and household data, two addresses and a remark go to the service in one request; an
// accepted enrolment reloads the residents' account and leads on to the first payment.
class NewInsuranceViewController : public QVBasisViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public TextFieldDelegate,
                                   public MySelectPickerViewDelegate,
                                   public PickerViewDelegate {
    Q_OBJECT
public:
    explicit NewInsuranceViewController(QObject* parent = nullptr);
    ~NewInsuranceViewController() override;

    // The keyboard height the lift assumes on this screen.
    static constexpr double QVKeyBoardHeight = 216;
    // The region buttons' tags.
    static constexpr int householdRegionTag = 100;
    static constexpr int residenceRegionTag = 101;

    void viewDidLoad() override;
    void setAudioType() override;
    // Back goes to the root: the notice below the form is passed over.
    void popView() override;

    void initData();
    void initView();

    const EnrolmentForm& form() const { return m_form; }
    // The offered options of a row.
    QStringList optionList(int row) const;
    TextField* fieldForTag(int tag) const;
    DocumentTile* tile(int tag) const;
    TableView* tableView() const { return m_tableView; }
    QPlainTextEdit* remarkView() const { return m_textView; }
    QPushButton* submitButton() const { return m_submitButton; }

    // Table.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // Pickers.
    void ReturnSelectString(const QString& text, int tag) override;
    void selectAddressWith(int tag);
    void selectBtnWithprovinceName(const QString& provinceName, const QString& cityName,
                                   const QString& countyName) override;

    // Text fields and the remark.
    void textFieldEditChanged(TextField* field);
    bool textFieldShouldChangeCharacters(TextField* field, int position, int length, const QString& replacement) override;
    static bool validateNumber(const QString& text);
    void textFieldDidBeginEditing(TextField* field) override;
    void textFieldDidEndEditing(TextField* field) override;
    void allResignFirstResponder();

    // Documents.
    void imageWithButton(int tag);
    void uploadImage(const QImage& image, int tag);

    // Submission.
    void submit();
    void requestUserInfo();
    // What an accepted enrolment changes for the session: run whether or not the form is still
    // there; only what they would show needs it.
    static void getUserOldAccountInfo(const QPointer<NewInsuranceViewController>& screen);
    static void getPayGradeWithIdNumber(const QString& idNumber, const QString& userName,
                                        const QPointer<NewInsuranceViewController>& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFooter();
    void reloadOptions();
    void recognise(const QString& address, int upload);
    void applyRecognition(const QJsonValue& answer, const std::optional<NetError>& error);
    void enrolmentAnswered(const QJsonValue& answer, const std::optional<NetError>& error);
    void endSubmission();
    void verificationAnswered(const QString& idNumber, const QString& userName, quint64 session,
                              const QJsonValue& answer, const std::optional<NetError>& error);
    void remarkDidBeginEditing();
    void remarkDidEndEditing();

    EnrolmentForm m_form;
    QStringList m_nationalArray;

    QPointer<QWidget> m_container;
    QPointer<TableView> m_tableView;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QLabel> m_hkszdLabel;
    QPointer<QLabel> m_jzdzLabel;
    QPointer<QPushButton> m_submitButton;
    QList<QPointer<TextField>> m_fields;
    QList<QPointer<DocumentTile>> m_tiles;
    QPointer<TextField> m_tf;
    QPointer<PickerView> m_pickerView;
    QPointer<QVTakePhotoAction> m_photoAction;
    int m_picktag = 0;
    // From the tap until the enrolment was refused or got no answer, and for good once it was
    // accepted: submitting again does nothing.
    bool m_submitting = false;
};
