#pragma once

#include "platform/ImagePicker.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class AppHarness;
class NewInsuranceViewController;

// The newest widget of a kind below the parent: the picker or sheet opened last.
template<class T>
T* newestChild(QWidget* parent)
{
    const QList<T*> found = parent->findChildren<T*>();
    return found.isEmpty() ? nullptr : found.last();
}

// Drives the enrolment form as a person does: photos from the camera, typed text, choices in the
// pickers.
class EnrolmentFormDriver {
public:
    // The steps that fill the form, each of which a check case can leave out.
    enum Step { Front, Back, MainPage, OwnPage, Name, IdNumber, Phone, Nation, HouseholdType, Group, Region, Town,
                Community, None };

    EnrolmentFormDriver(AppHarness& harness, NewInsuranceViewController* form);

    static PickedImage photo(const QColor& colour);
    // Takes the picture with the tile's camera; true once its upload has reached the service.
    bool takePhoto(int tag, const PickedImage& picture = photo(Qt::darkCyan));
    void chooseOption(int row, const QString& text);
    void chooseRegion(int tag);
    void typeInto(int tag, const QString& text);
    // A complete form of the newcomer but for the step left out: four photos, name, number and
    // phone, three options, the household region, township and village.
    void fill(Step skipped = None);

private:
    AppHarness& m_harness;
    NewInsuranceViewController* m_form;
};
