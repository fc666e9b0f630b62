/*
 * Finds help pages and popup texts under the program folder by number. Page lookups fall back from
 * the topic's page to the index page and then to an empty string, checking that a page exists
 * before its path is returned. Popup texts come from a single file that is read again on each
 * call.
 */
#include "app/HelpPages.h"

#include <cstdlib>

#include "platform/framework/File.h"
#include "platform/framework/Exception.h"

namespace {
// Popup files are small; a larger one is not read.
constexpr ULONGLONG kMaxPopupFile = 1 << 20;

// A folder that happens to bear a page's name does not count.
bool Exists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) && !(status.m_attribute & CFile::directory);
}

CString StripEnding(CString line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}
}

CString HelpFolder(const CString& programFolder) { return programFolder + "help/"; }

CString HelpDefaultPage(const CString& programFolder)
{
    const CString page = HelpFolder(programFolder) + "index.html";
    return Exists(page) ? page : CString();
}

CString HelpTopicPage(const CString& programFolder, DWORD context)
{
    const CString page = HelpFolder(programFolder) + FormatString("%x.html", unsigned(context));
    return Exists(page) ? page : HelpDefaultPage(programFolder);
}

CString HelpPopupText(const CString& programFolder, DWORD id)
{
    const CString path = HelpFolder(programFolder) + "popup.txt";
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || ULONGLONG(status.m_size) > kMaxPopupFile) return CString();
    std::vector<BYTE> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (CException* e) {
        e->Delete();
        return CString();
    }
    const CString text(bytes.begin(), bytes.end());
    CString found;
    bool inTopic = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == CString::npos ? text.size() : end + 1;
        const CString line = StripEnding(text.substr(start, end - start));
        start = end;
        if (line.compare(0, 7, ".topic ") == 0) {
            // The first block with a matching id wins; a later one with the same id is not
            // reached.
            if (inTopic) break;
            char* rest = nullptr;
            // Base 0 takes the notation from the digits: "31" and "0x1f" name the same topic,
            // while "010" is 8.
            const unsigned long topic = std::strtoul(line.c_str() + 7, &rest, 0);
            // With no digits, rest stays at the start, so a malformed line does not pass for topic
            // 0.
            inTopic = rest != line.c_str() + 7 && topic == id;
            continue;
        }
        // Blank lines before the first text vanish, as found is still empty; those between texts
        // are kept.
        if (inTopic) found += (found.empty() ? "" : "\n") + line;
    }
    while (!found.empty() && found.back() == '\n') found.pop_back();
    return found;
}
