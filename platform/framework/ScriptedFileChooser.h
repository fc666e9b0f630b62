#pragma once
// A file chooser for tests: answers from a queue and records every request.
#include <deque>
#include <optional>
#include <vector>

#include "platform/framework/FileChooser.h"

class CScriptedFileChooser : public IFileChooser {
public:
    // Installs itself while alive and restores the previous chooser when destroyed.
    CScriptedFileChooser();
    ~CScriptedFileChooser() override;
    CScriptedFileChooser(const CScriptedFileChooser&) = delete;
    CScriptedFileChooser& operator=(const CScriptedFileChooser&) = delete;

    // Queues the path chosen by the next request.
    void Answer(const CString& path);
    // Queues a cancel for the next request. With the queue empty a request is cancelled too.
    void Cancel();

    const std::vector<FileChooserRequest>& Requests() const { return m_requests; }
    size_t PendingAnswers() const { return m_answers.size(); }

    bool Choose(const FileChooserRequest& request, CString& path) override;

private:
    IFileChooser* m_previous;
    std::deque<std::optional<CString>> m_answers;
    std::vector<FileChooserRequest> m_requests;
};
