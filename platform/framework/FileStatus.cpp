/*
 * Fills a CFileStatus from one statx call, which follows links and can report a birth time.
 */
#include "platform/framework/File.h"

#include <fcntl.h>
#include <sys/stat.h>

BOOL CFile::GetStatus(const CString& path, CFileStatus& status)
{
    // The system would look at the text before the NUL, which names another file.
    if (path.empty() || path.find('\0') != CString::npos) return FALSE;
    struct statx st {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BTIME | STATX_MTIME | STATX_ATIME,
              &st) != 0)
        return FALSE;
    CFileStatus s;
    const bool folder = S_ISDIR(st.stx_mode), plain = S_ISREG(st.stx_mode);
    // The kind and the write bit combine: a folder its owner may not write gives 0x10 | 0x01 =
    // 0x11.
    s.m_attribute = BYTE((folder ? directory : plain ? normal : system) | ((st.stx_mode & S_IWUSR) ? 0 : readOnly));
    s.m_size = plain ? st.stx_size : 0;
    s.m_mtime = st.stx_mtime.tv_sec;
    s.m_mtimeNs = st.stx_mtime.tv_nsec;
    s.m_atime = st.stx_atime.tv_sec;
    // stx_mask tells which fields were really supplied; without the birth time bit, stx_btime
    // holds no usable value.
    s.m_ctime = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : s.m_mtime;
    status = s;
    return TRUE;
}
