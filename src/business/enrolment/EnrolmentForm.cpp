/*
 * Holds the enrolment form's state as strings pre-filled with their initial texts, plus the region
 * lists and the uploaded document addresses. The screen writes through textValue, optionValue,
 * documentAddress and setRegion. firstFailure then checks the values in a fixed order, and
 * requestParameters turns them into the request body; both treat a value equal to its initial text
 * as not chosen.
 */
#include "business/enrolment/EnrolmentForm.h"

#include "models/KTFUtilityClass.h"

// These texts double as the unset markers: a field still holding its text counts as untouched, so
// changing one here also changes what the checks accept.
const QString EnrolmentForm::initialName = QStringLiteral("请输入姓名");
const QString EnrolmentForm::initialIdNumber = QStringLiteral("*请输入身份证号");
const QString EnrolmentForm::initialPhone = QStringLiteral("*请输入联系电话");
const QString EnrolmentForm::initialNation = QStringLiteral("请选择民族");
const QString EnrolmentForm::initialHouseholdType = QStringLiteral("请选择户口性质");
const QString EnrolmentForm::initialGroup = QStringLiteral("请选择参保人群");
const QString EnrolmentForm::initialMarital = QStringLiteral("请选择婚姻状况");
const QString EnrolmentForm::initialHome = QStringLiteral("请输入户口薄编号");
const QString EnrolmentForm::initialZipCode = QStringLiteral("请输入邮政编码");
const QString EnrolmentForm::initialHouseholdRegion = QStringLiteral("请选择户口所在地");
const QString EnrolmentForm::initialHouseholdTown = QStringLiteral("请填写户口所在乡镇/街道");
const QString EnrolmentForm::initialHouseholdCommunity = QStringLiteral("请填写户口所在村/社区");
const QString EnrolmentForm::initialHouseholdAddress = QStringLiteral("请填写户口所在详细地址");
const QString EnrolmentForm::initialResidenceRegion = QStringLiteral("请选择居住地所在省市");
const QString EnrolmentForm::initialResidenceTown = QStringLiteral("请填写居住地乡镇/街道");
const QString EnrolmentForm::initialResidenceCommunity = QStringLiteral("请填写居住地村/社区");
const QString EnrolmentForm::initialResidenceAddress = QStringLiteral("请填写居住地详细地址");

namespace {

bool isEmpty(const QString& value)
{
    return !KTFUtilityClass::stringIsNil(value);
}

// Typed and still different from its initial text.
bool isSet(const QString& value, const QString& initial)
{
    return !isEmpty(value) && value != initial;
}

} // namespace

// Only the eleven FieldTag values map to a field; any other tag, the remark included, gives
// nullptr, which the caller must check before writing.
QString* EnrolmentForm::textValue(int tag)
{
    switch (tag) {
    case HomeTag: return &homeStr;
    case ZipCodeTag: return &zipCodeStr;
    case HouseholdTownTag: return &hkxzStr;
    case HouseholdCommunityTag: return &hksqStr;
    case HouseholdAddressTag: return &hkjtStr;
    case ResidenceTownTag: return &jzdxzStr;
    case ResidenceCommunityTag: return &jzdsqStr;
    case ResidenceAddressTag: return &jzdjtStr;
    case NameTag: return &namestr;
    case IdNumberTag: return &idcodestr;
    case PhoneTag: return &phonestr;
    default: return nullptr;
    }
}

// Any row outside 0 to 2 falls to the marital status, so row 3 and row 7 both return hy.
QString& EnrolmentForm::optionValue(int row)
{
    switch (row) {
    case NationRow: return mz;
    case HouseholdTypeRow: return hkxz;
    case GroupRow: return cbqt;
    default: return hy;
    }
}

// Unknown documents fall to the household own page: document 4 and document 9 both return
// homePageUrl2.
QString& EnrolmentForm::documentAddress(int document)
{
    switch (document) {
    case IdCardFront: return fontImageUrl;
    case IdCardBack: return backImageUrl;
    case HouseholdMainPage: return homePageUrl1;
    default: return homePageUrl2;
    }
}

// Example: province A, city B and county C give the joined text ABC and the list {A, B, C}; the
// list is always three long, which requestParameters needs.
void EnrolmentForm::setRegion(bool household, const QString& province, const QString& city, const QString& county)
{
    (household ? hkszd : zz) = province + city + county;
    (household ? hkszdArray : jzdArray) = QStringList{province, city, county};
}

// The four document photos come first, then name, ID number and phone, which carry their tag so
// the screen can focus that field; the three required options and the household region carry no
// focus. The marital status, home number, zip code, household address and residence values are not
// checked here.
std::optional<EnrolmentForm::Failure> EnrolmentForm::firstFailure() const
{
    if (isEmpty(fontImageUrl))
        return Failure{QStringLiteral("请拍摄本人身份证正面"), std::nullopt};
    if (isEmpty(backImageUrl))
        return Failure{QStringLiteral("请拍摄本人身份证反面"), std::nullopt};
    if (isEmpty(homePageUrl1))
        return Failure{QStringLiteral("请拍摄户口簿主页"), std::nullopt};
    if (isEmpty(homePageUrl2))
        return Failure{QStringLiteral("请拍摄户口簿个人页"), std::nullopt};
    if (!isSet(namestr, initialName))
        return Failure{QStringLiteral("请输入姓名"), NameTag};
    if (!isSet(idcodestr, initialIdNumber))
        return Failure{QStringLiteral("请输入身份证号"), IdNumberTag};
    if (!isSet(phonestr, initialPhone))
        return Failure{QStringLiteral("请输入联系电话"), PhoneTag};
    // Option values are compared straight with their initial text, so any other value passes,
    // service-filled ones included.
    if (mz == initialNation)
        return Failure{QStringLiteral("请选择民族!"), std::nullopt};
    if (hkxz == initialHouseholdType)
        return Failure{QStringLiteral("请选择户口性质!"), std::nullopt};
    if (cbqt == initialGroup)
        return Failure{QStringLiteral("请选择参保人群!"), std::nullopt};
    // The region is judged by whether setRegion has run for the household, not by the joined text
    // in hkszd.
    if (!hkszdArray)
        return Failure{QStringLiteral("请选择户口所在省市!"), std::nullopt};
    if (!isSet(hkxzStr, initialHouseholdTown))
        return Failure{QStringLiteral("请填写户口所在乡镇/街道!"), HouseholdTownTag};
    if (!isSet(hksqStr, initialHouseholdCommunity))
        return Failure{QStringLiteral("请填写户口所在村/社区!"), HouseholdCommunityTag};
    return std::nullopt;
}

// Name, ID number, phone and the three required options always go in as they stand; every other
// key appears only when its condition holds.
QJsonObject EnrolmentForm::requestParameters() const
{
    QJsonObject parameters{
        {QStringLiteral("userName"), namestr},
        {QStringLiteral("idNumber"), idcodestr},
        {QStringLiteral("phoneNumber"), phonestr},
        {QStringLiteral("national"), mz},
        {QStringLiteral("familType"), hkxz},
        {QStringLiteral("ginsengType"), cbqt},
    };
    // Inserts the key only when the condition is true, so an unset optional field leaves its key
    // out instead of sending its initial text.
    const auto addWhen = [&parameters](bool condition, const QString& key, const QString& value) {
        if (condition)
            parameters.insert(key, value);
    };
    // The marital status goes in only once it differs from its initial text.
    addWhen(hy != initialMarital, QStringLiteral("maritalStatus"), hy);
    addWhen(isSet(homeStr, initialHome), QStringLiteral("familCode"), homeStr);
    addWhen(isSet(zipCodeStr, initialZipCode), QStringLiteral("zipCode"), zipCodeStr);
    // The three region keys are sent together or not at all; setRegion always supplies three
    // names.
    if (hkszdArray && hkszdArray->size() == 3) {
        parameters.insert(QStringLiteral("familProvince"), hkszdArray->at(0));
        parameters.insert(QStringLiteral("familRegisterCity"), hkszdArray->at(1));
        parameters.insert(QStringLiteral("familRegisterArea"), hkszdArray->at(2));
    }
    addWhen(!isEmpty(hkxzStr), QStringLiteral("familTownShip"), hkxzStr);
    addWhen(!isEmpty(hksqStr), QStringLiteral("familCommunity"), hksqStr);
    addWhen(isSet(hkjtStr, initialHouseholdAddress), QStringLiteral("familRegisterAddress"), hkjtStr);
    if (jzdArray && jzdArray->size() == 3) {
        parameters.insert(QStringLiteral("contactProvince"), jzdArray->at(0));
        parameters.insert(QStringLiteral("contactCity"), jzdArray->at(1));
        parameters.insert(QStringLiteral("contactArea"), jzdArray->at(2));
    }
    addWhen(isSet(jzdxzStr, initialResidenceTown), QStringLiteral("contactTownShip"), jzdxzStr);
    addWhen(isSet(jzdsqStr, initialResidenceCommunity), QStringLiteral("contactCommunity"), jzdsqStr);
    addWhen(isSet(jzdjtStr, initialResidenceAddress), QStringLiteral("contactAddress"), jzdjtStr);
    addWhen(!isEmpty(remarkStr), QStringLiteral("remark"), remarkStr);
    // The four document addresses are always sent, even while one is still null.
    parameters.insert(QStringLiteral("positiveImageUrl"), fontImageUrl);
    parameters.insert(QStringLiteral("reverseImageUrl"), backImageUrl);
    parameters.insert(QStringLiteral("homePageUrl1"), homePageUrl1);
    parameters.insert(QStringLiteral("homePageUrl2"), homePageUrl2);
    return parameters;
}
