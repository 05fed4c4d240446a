/*
 * Sends the service request for one insurance account and writes its answer into the session that
 * sent it. The application delegate, not a screen, is the request's context. offerEnrolment makes
 * a step that later pushes the enrolment notice on a screen, if that screen still exists.
 */
#include "account/AccountLoads.h"

#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "models/ModelMapper.h"
#include "service/ServiceAnswer.h"
#include "common/QVBasisViewController.h"
#include "service/NetUserApiHelper.h"

#include <QJsonObject>

namespace AccountLoads {

namespace {

using Request = void (*)(QObject*, ServiceCompletion);

Request requestOf(SessionWriter::Account account)
{
    // Medical, and any value outside the three named ones, falls through to the medical request.
    switch (account) {
    case SessionWriter::Account::Residents:
        return &NetUserApiHelper::UserGetOldAccountInfoWithCompletion;
    case SessionWriter::Account::Employment:
        return &NetUserApiHelper::UserGetEmploymentAccountInfoWithCompletion;
    case SessionWriter::Account::Medical:
        break;
    }
    return &NetUserApiHelper::UserGetMedicalAccountInfoWithCompletion;
}

} // namespace

void load(SessionWriter::Account account, const SessionWriter& session, Step loaded, Step failed)
{
    requestOf(account)(AppDelegate::sharedApplicationDelegate(),
        [account, session, loaded, failed](const QJsonValue& answer, const std::optional<NetError>& error) {
            // An answer for a session that has since ended is dropped before either step runs.
            if (!session.isCurrent())
                return;
            const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, error);
            if (!data) {
                if (failed)
                    failed();
                return;
            }
            // The account is written before loaded runs, so that step already sees it.
            session.writeAccount(account, ModelMapper::map<AccountInfo>(*data));
            if (loaded)
                loaded();
        });
}

Step offerEnrolment(QVBasisViewController* screen)
{
    // The load that runs this answered for the session still held, so the session is today's.
    return [screen = QPointer<QVBasisViewController>(screen)] {
        if (screen)
            screen->pushInAnswer(QVBasisViewController::requestSession(), ScreenFactory::enrolmentNotice());
    };
}

} // namespace AccountLoads
