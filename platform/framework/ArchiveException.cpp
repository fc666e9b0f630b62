/*
 * Raises archive failures as heap-allocated exceptions, which the catcher releases with Delete,
 * and turns each cause into a sentence for the user.
 */
#include "platform/framework/ArchiveException.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

void AfxThrowArchiveException(int cause, const CString& fileName)
{
    throw new CArchiveException(cause, fileName);
}

CString CArchiveException::GetErrorMessage() const
{
    const CString name = m_strFileName.empty() ? CString("the data") : m_strFileName;
    switch (m_cause) {
    case none: return "No error occurred.";
    case readOnly: return "An attempt was made to write to " + name + " while it is being read.";
    case endOfFile: return "Unexpected end of " + name + ": it is incomplete or damaged.";
    case writeOnly: return "An attempt was made to read from " + name + " while it is being written.";
    case badIndex: return name + " has an invalid format.";
    case badClass:
        // ThrowBadClass fills in the class name; the archive's other badClass failures leave it
        // empty and get the general wording.
        if (!m_strClassName.empty()) return name + " holds an object of the unknown or unexpected kind \"" + m_strClassName + "\".";
        return name + " holds an object of an unexpected or unknown kind.";
    case badSchema: return name + " holds an object of an unsupported version.";
    default: return "An unexpected error occurred while reading or writing " + name + ".";
    }
}
