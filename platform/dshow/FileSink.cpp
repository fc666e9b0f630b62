/*
 * Turns CFile's exceptions into false returns and remembers the failure. After a failed write or
 * seek, further ones are refused until the next Open, and Finish then aborts the file instead of
 * closing it. Destroying or reopening the sink also aborts a file still open.
 */
#include "platform/dshow/FileSink.h"

#include <algorithm>

CFileSink::~CFileSink() { Abandon(); }

bool CFileSink::Open(const CString& path, CString* error)
{
    Abandon();
    m_bFailed = false;
    CFileException openError;
    if (m_file.Open(path, CFile::modeCreate | CFile::modeWrite, &openError)) return true;
    if (error) *error = openError.GetErrorMessage();
    m_bFailed = true;
    return false;
}

bool CFileSink::WriteBytes(const BYTE* data, size_t size)
{
    if (m_bFailed || !m_file.IsOpen()) return false;
    try {
        while (size > 0) {
            // CFile::Write takes a 32-bit count, so larger blocks go in pieces of at most 1 GiB:
            // 2.5 GiB makes three writes.
            const UINT n = UINT(std::min<size_t>(size, 1u << 30));
            m_file.Write(data, n);
            data += n;
            size -= n;
        }
        return true;
    } catch (CException* e) {
        e->Delete();
        m_bFailed = true;
        return false;
    }
}

bool CFileSink::SeekTo(int64_t position)
{
    if (m_bFailed || !m_file.IsOpen() || position < 0) return false;
    try {
        m_file.Seek(position, CFile::begin);
        return true;
    } catch (CException* e) {
        e->Delete();
        m_bFailed = true;
        return false;
    }
}

int64_t CFileSink::Position() const { return m_file.IsOpen() ? int64_t(m_file.GetPosition()) : 0; }

int64_t CFileSink::Length() const { return m_file.IsOpen() ? int64_t(m_file.GetLength()) : 0; }

bool CFileSink::Finish()
{
    if (!m_file.IsOpen()) return false;
    // A write that failed earlier leaves a hole or a short end, so the file must not take its
    // final name.
    if (m_bFailed) {
        m_file.Abort();
        return false;
    }
    try {
        m_file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        m_bFailed = true;
        m_file.Abort();
        return false;
    }
}

void CFileSink::Abandon()
{
    if (m_file.IsOpen()) m_file.Abort();
}
