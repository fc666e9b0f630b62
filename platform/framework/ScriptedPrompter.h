#pragma once
// A prompter for tests: answers from a queue and records every message.
#include <deque>
#include <vector>

#include "platform/framework/MessageBox.h"

class CScriptedPrompter : public IPrompter {
public:
    struct Message {
        CString text;
        UINT type;
    };

    // Installs itself while alive and restores the previous prompter when destroyed.
    CScriptedPrompter();
    ~CScriptedPrompter() override;
    CScriptedPrompter(const CScriptedPrompter&) = delete;
    CScriptedPrompter& operator=(const CScriptedPrompter&) = delete;

    // Queues the answer to the next unanswered message. With the queue empty,
    // a message gets the cautious answer of the default prompter.
    void Answer(int id);

    const std::vector<Message>& Messages() const { return m_messages; }
    // Answers still queued, i.e. messages that were expected but never shown.
    size_t PendingAnswers() const { return m_answers.size(); }

    int Prompt(const CString& text, UINT type) override;

private:
    IPrompter* m_previous;
    std::deque<int> m_answers;
    std::vector<Message> m_messages;
};
