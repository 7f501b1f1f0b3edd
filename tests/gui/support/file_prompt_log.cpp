/*
 * Puts its own file prompt handler in place and restores the previous one on destruction, so
 * nested logs must end in reverse order.
 */
#include "support/file_prompt_log.h"

CFilePromptLog::CFilePromptLog()
{
    m_previous = SetFilePromptHandler([this](const FilePromptRequest& request) {
        m_requests.push_back(request);
        if (m_answers.empty())
            return QString();
        QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

CFilePromptLog::~CFilePromptLog()
{
    SetFilePromptHandler(std::move(m_previous));
}
