// Records every message box the desktop shows and answers it at once, so
// tests run without windows waiting for a click. Installed for its lifetime.
//
//   CMessageBoxLog boxes;           // every box answered: OK, or the queued answer
//   boxes.QueueAnswer(IDNO);        // the next Yes/No/Cancel box answers No
//   ... QCOMPARE(boxes.Texts(), QStringList{"Couldn't load DIB"});
#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "gui/framework/message_box.h"

class CMessageBoxLog {
public:
    CMessageBoxLog();
    ~CMessageBoxLog();
    CMessageBoxLog(const CMessageBoxLog&) = delete;
    CMessageBoxLog& operator=(const CMessageBoxLog&) = delete;

    // Answers for the next boxes, in order; afterwards boxes get the
    // default answer (IDOK for an OK box, else Cancel).
    void QueueAnswer(int nAnswer) { m_answers.push_back(nAnswer); }
    QStringList Texts() const;
    const std::vector<MessageBoxRequest>& Requests() const { return m_requests; }
    void Clear() { m_requests.clear(); }

private:
    MessageBoxHandler m_previous;
    std::vector<MessageBoxRequest> m_requests;
    std::deque<int> m_answers;
};
