#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// The values of the enrolment form. An unset value holds its initial text, which the screen shows
// as a placeholder or in its row; a typed value is the field's whole text. The checks and the
// request compare each value with its initial text to know whether it was set.
struct EnrolmentForm {
    // The text fields, by the tags the form gives them.
    enum FieldTag {
        HomeTag = 1,
        ZipCodeTag = 2,
        HouseholdTownTag = 3,
        HouseholdCommunityTag = 4,
        HouseholdAddressTag = 5,
        ResidenceTownTag = 6,
        ResidenceCommunityTag = 7,
        ResidenceAddressTag = 8,
        NameTag = 9,
        IdNumberTag = 10,
        PhoneTag = 11,
    };
    // The option rows, in table order.
    enum OptionRow { NationRow = 0, HouseholdTypeRow = 1, GroupRow = 2, MaritalRow = 3 };
    // The document tiles, by their button tags.
    enum Document { IdCardFront = 1, IdCardBack = 2, HouseholdMainPage = 3, HouseholdOwnPage = 4 };

    struct Failure {
        QString text;
        std::optional<FieldTag> focus;  // the field that takes the focus, where there is one
    };

    static const QString initialName;
    static const QString initialIdNumber;
    static const QString initialPhone;
    static const QString initialNation;
    static const QString initialHouseholdType;
    static const QString initialGroup;
    static const QString initialMarital;
    static const QString initialHome;
    static const QString initialZipCode;
    static const QString initialHouseholdRegion;
    static const QString initialHouseholdTown;
    static const QString initialHouseholdCommunity;
    static const QString initialHouseholdAddress;
    static const QString initialResidenceRegion;
    static const QString initialResidenceTown;
    static const QString initialResidenceCommunity;
    static const QString initialResidenceAddress;

    QString namestr = initialName;
    QString idcodestr = initialIdNumber;
    QString phonestr = initialPhone;
    QString mz = initialNation;
    QString hkxz = initialHouseholdType;
    QString cbqt = initialGroup;
    QString hy = initialMarital;
    QString homeStr = initialHome;
    QString zipCodeStr = initialZipCode;
    QString hkszd = initialHouseholdRegion;
    QString hkxzStr = initialHouseholdTown;
    QString hksqStr = initialHouseholdCommunity;
    QString hkjtStr = initialHouseholdAddress;
    QString zz = initialResidenceRegion;
    QString jzdxzStr = initialResidenceTown;
    QString jzdsqStr = initialResidenceCommunity;
    QString jzdjtStr = initialResidenceAddress;
    QString remarkStr;  // null until the remark has been edited
    std::optional<QStringList> hkszdArray;  // province, city, county
    std::optional<QStringList> jzdArray;
    // The stored addresses of the document photos; null until uploaded.
    QString fontImageUrl;
    QString backImageUrl;
    QString homePageUrl1;
    QString homePageUrl2;

    // The value a text field edits; null for an unknown tag.
    QString* textValue(int tag);
    // The value an option row holds (any row past the third is the marital status).
    QString& optionValue(int row);
    // The four option values in row order.
    QStringList getArray() const { return {mz, hkxz, cbqt, hy}; }
    QString& documentAddress(int document);

    // The household (true) or residence region: the three names joined, and the list.
    void setRegion(bool household, const QString& province, const QString& city, const QString& county);

    // The first check that fails, in the order the service's clerks read the form.
    std::optional<Failure> firstFailure() const;
    // The enrolment request's parameters: what was set, with the option values as their texts.
    QJsonObject requestParameters() const;
};
