/*
 * Drives the enrolment form through its widgets as a user would, on top of AppHarness. Photos come
 * through the image picker's test answer and a click on the tile, text through input-method
 * commits, and options through the pickers the form opens on the surface. fill() runs these steps
 * in form order, leaving one out, and waits for the uploads and the recognition request before
 * anything is typed. It ends by clearing the service's scripts and the HUD history, so checks
 * start from there.
 */
#include "support/EnrolmentFormDriver.h"

#include "business/enrolment/DocumentTile.h"
#include "business/enrolment/EnrolmentForm.h"
#include "business/enrolment/NewInsuranceViewController.h"
#include "common/MySelectPickerView.h"
#include "common/PickerView.h"
#include "platform/PickerWheel.h"
#include "platform/ProgressHud.h"
#include "platform/Surface.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

const QString imagePath = QStringLiteral("/api/images");
const QString recognitionPath = QStringLiteral("/userImage/uploadIdCard");

// Presses Down or Up toward the row at most rowCount times, so a row the wheel never reaches (such
// as -1 for a missing option) still ends the loop. Going from row 1 to row 4 takes three Down
// presses.
void turn(PickerWheel* wheel, int row)
{
    for (int presses = wheel->rowCount(); presses > 0 && wheel->selectedRow() != row; --presses)
        QTest::keyClick(wheel, wheel->selectedRow() < row ? Qt::Key_Down : Qt::Key_Up);
}

} // namespace

EnrolmentFormDriver::EnrolmentFormDriver(AppHarness& harness, NewInsuranceViewController* form)
    : m_harness(harness)
    , m_form(form)
{
}

PickedImage EnrolmentFormDriver::photo(const QColor& colour)
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(colour);
    return {image, ImageOrientation::Up};
}

bool EnrolmentFormDriver::takePhoto(int tag, const PickedImage& picture)
{
    // The upload count is taken before the click, so the wait below needs one new upload, not any
    // earlier one.
    const int before = m_harness.service().requestCount(imagePath);
    // Set before the click, because the tile's click is what asks the picker for a picture.
    ImagePicker::setTestAnswer(picture);
    AppHarness::clickWidget(m_form->tile(tag));
    return m_harness.waitForRequest(imagePath, before + 1);
}

void EnrolmentFormDriver::chooseOption(int row, const QString& text)
{
    // A tap on the row's title, as a user's finger comes down.
    m_form->tableView()->scrollToRow({0, row});
    AppHarness::settle();
    QWidget* title = m_form->tableView()->cellForRow({0, row})->findChild<QWidget*>(QStringLiteral("nameLabel"));
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(20, title->height() / 2));
    // The newest picker under the surface is the one this tap opened. QVERIFY returns from this
    // function on failure, so a missing picker ends the step there.
    auto* picker = newestChild<MySelectPickerView>(m_harness.surface());
    QVERIFY(picker);
    // The wheel is turned to the option's index in the picker's own list.
    turn(picker->pickerView(), picker->selectarray().indexOf(text));
    AppHarness::clickWidget(picker->findChild<QPushButton*>(QStringLiteral("confirmButton")));
    AppHarness::settle();
}

void EnrolmentFormDriver::chooseRegion(int tag)
{
    // Finds the button named regionButton plus the tag and confirms the region picker's preset
    // selection without turning it.
    AppHarness::clickWidget(m_form->view()->findChild<QAbstractButton*>(QStringLiteral("regionButton%1").arg(tag)));
    auto* picker = newestChild<PickerView>(m_harness.surface());
    QVERIFY(picker);
    AppHarness::clickWidget(picker->findChild<QPushButton*>(QStringLiteral("confirmButton")));
    AppHarness::settle();
}

void EnrolmentFormDriver::typeInto(int tag, const QString& text)
{
    TextField* field = m_form->fieldForTag(tag);
    // Select-all and Delete clear any earlier text, so the field ends up holding exactly the new
    // text; empty text leaves it cleared.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    if (!text.isEmpty())
        AppHarness::commitText(field, text);
}

void EnrolmentFormDriver::fill(Step skipped)
{
    DevService& service = m_harness.service();
    const DemoPerson newcomer = service.data().person(DemoPerson::Role::Newcomer);
    // Read cards fill nothing here, so that the typed values count.
    service.setAnswer(recognitionPath, ScriptedAnswer::result("1", QStringLiteral("身份证识别失败")));
    const int uploadsBefore = service.requestCount(imagePath);
    // A photo step plus one is its tile tag: Front (0) is tile 1, OwnPage (3) is tile 4.
    const int photos[] = {Front, Back, MainPage, OwnPage};
    for (int step : photos) {
        if (step != skipped)
            QVERIFY(takePhoto(step + 1));
    }
    // Leaving out a photo step (Front to OwnPage) expects three new uploads; any other choice,
    // including None, expects four.
    QTRY_COMPARE(service.requestCount(imagePath) - uploadsBefore, skipped <= OwnPage ? 3 : 4);
    auto& values = const_cast<EnrolmentForm&>(m_form->form());
    // Waits until each taken photo has its document address recorded in the form.
    for (int step : photos) {
        if (step != skipped)
            QTRY_VERIFY(!values.documentAddress(step + 1).isEmpty());
    }
    // A recognition request is awaited whenever the front photo was taken.
    if (skipped != Front)
        QVERIFY(m_harness.waitForRequest(recognitionPath));
    // Moves the manual clock 2000 ms on, so timers started by the uploads and the recognition
    // answer fire before typing begins.
    m_harness.advance(2000);
    if (skipped != Name)
        typeInto(EnrolmentForm::NameTag, newcomer.name);
    if (skipped != IdNumber)
        typeInto(EnrolmentForm::IdNumberTag, newcomer.idNumber);
    if (skipped != Phone)
        typeInto(EnrolmentForm::PhoneTag, newcomer.phoneNumber);
    if (skipped != Nation)
        chooseOption(EnrolmentForm::NationRow, QStringLiteral("汉族"));
    if (skipped != HouseholdType)
        chooseOption(EnrolmentForm::HouseholdTypeRow, QStringLiteral("城镇户口"));
    if (skipped != Group)
        chooseOption(EnrolmentForm::GroupRow, QStringLiteral("健康农民"));
    if (skipped != Region)
        chooseRegion(NewInsuranceViewController::householdRegionTag);
    if (skipped != Town)
        typeInto(EnrolmentForm::HouseholdTownTag, QStringLiteral("泉城路街道"));
    if (skipped != Community)
        typeInto(EnrolmentForm::HouseholdCommunityTag, QStringLiteral("芙蓉社区"));
    // Scripts and HUD history are reset after filling, so a check sees only what follows.
    service.clearScripts();
    ProgressHud::resetHistory();
}
