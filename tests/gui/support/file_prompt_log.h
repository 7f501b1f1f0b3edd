// Answers the Open and Save As prompts without a window while it lives,
// recording each request. Queued answers are used in order; with none left
// a prompt is cancelled.
//
//   CFilePromptLog prompts;
//   prompts.QueueAnswer(dir.filePath("saved"));
//   ... QCOMPARE(prompts.Requests().front().defaultSuffix, "gra");
#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "gui/framework/file_prompt.h"

class CFilePromptLog {
public:
    CFilePromptLog();
    ~CFilePromptLog();
    CFilePromptLog(const CFilePromptLog&) = delete;
    CFilePromptLog& operator=(const CFilePromptLog&) = delete;

    void QueueAnswer(const QString& path) { m_answers.push_back(path); }
    const std::vector<FilePromptRequest>& Requests() const { return m_requests; }

private:
    FilePromptHandler m_previous;
    std::vector<FilePromptRequest> m_requests;
    std::deque<QString> m_answers;
};
