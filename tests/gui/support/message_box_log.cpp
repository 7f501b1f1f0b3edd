/*
 * Replaces the message box handler for its lifetime and hands the previous one back at the end, so
 * nested logs must be destroyed in reverse order.
 */
#include "support/message_box_log.h"

CMessageBoxLog::CMessageBoxLog()
{
    m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) -> int {
        m_requests.push_back(request);
        if (!m_answers.empty()) {
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        // The low four bits hold the button set, so icon flags do not affect the choice.
        return int((request.nType & 0x0F) == MB_OK ? IDOK : IDCANCEL);
    });
}

CMessageBoxLog::~CMessageBoxLog()
{
    SetMessageBoxHandler(std::move(m_previous));
}

QStringList CMessageBoxLog::Texts() const
{
    QStringList texts;
    for (const MessageBoxRequest& request : m_requests)
        texts << request.text;
    return texts;
}
