/*
 * Counts a screen's outstanding loads. begin sets the count and shows the waiting display. Each
 * finish lowers the count and keeps the first failure text. The last finish either dismisses the
 * display or replaces it with that failure.
 */
#include "business/records/LoadProgress.h"

#include "business/records/RecordsAnswer.h"
#include "platform/ProgressHud.h"

namespace {

const QString waitingText = QStringLiteral("请求数据中，请等待！");

} // namespace

void LoadProgress::begin(int requests)
{
    m_outstanding = requests;
    m_failureText.clear();
    if (requests > 0)
        ProgressHud::showWithStatus(waitingText, m_screen);
}

void LoadProgress::finish(const RecordsAnswer& answer)
{
    // Answers beyond the count, or after begin(0), change nothing.
    if (m_outstanding <= 0)
        return;
    if (!answer.isAccepted() && m_failureText.isEmpty())
        m_failureText = answer.failureText();
    if (--m_outstanding > 0)
        return;
    if (m_failureText.isEmpty())
        ProgressHud::dismiss(m_screen);
    else
        ProgressHud::showErrorWithStatus(m_failureText, m_screen);
}
