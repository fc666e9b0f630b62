/*
 * Turns errno values into a small set of causes, throws them as exceptions and words each cause
 * for the user. A failing call's number goes through ThrowOsError, which keeps both the mapped
 * cause and the raw number; AfxThrowFileException takes a cause the caller has already chosen. The
 * message is built later, from the cause and file name alone.
 */
#include "platform/framework/FileException.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CFileException, CException)

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    // A seek reports EINVAL for a bad offset and ESPIPE for a pipe or socket, hence the shared
    // cause.
    case EINVAL:
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    // An exhausted quota and a file size limit are reported as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    // The default osError of -1 ends here as well.
    default: return generic;
    }
}

void CFileException::ThrowOsError(LONG osError, const CString& fileName)
{
    // Thrown by pointer, so the object lives on the heap until the handler disposes of it.
    throw new CFileException(OsErrorToException(osError), osError, fileName);
}

void AfxThrowFileException(int cause, LONG osError, const CString& fileName)
{
    throw new CFileException(cause, osError, fileName);
}

CString CFileException::GetErrorMessage() const
{
    const CString name = m_strFileName.empty() ? CString("an unnamed file") : m_strFileName;
    switch (m_cause) {
    case none: return "No error occurred.";
    case fileNotFound: return name + " was not found.";
    case badPath: return "The path of " + name + " is not valid.";
    case tooManyOpenFiles: return name + " could not be opened: too many files are open.";
    case accessDenied: return "Access to " + name + " was denied.";
    case invalidFile: return name + " is not a usable file.";
    case removeCurrentDir: return "The folder of " + name + " is in use and cannot be removed.";
    case directoryFull: return "There is no room for another file beside " + name + ".";
    case badSeek: return "A position outside " + name + " was asked for.";
    case hardIO: return "A hardware error occurred while using " + name + ".";
    case sharingViolation: return name + " is in use.";
    case lockViolation: return name + " is locked.";
    case diskFull: return "The disk is full while writing " + name + ".";
    case endOfFile: return "An attempt was made to read past the end of " + name + ".";
    // Takes generic and any number outside the enum, since m_cause is a plain int.
    default: return "An unexpected error occurred while using " + name + ".";
    }
}
