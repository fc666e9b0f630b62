#include "media/MyException.h"

#include "platform/framework/MessageBox.h"
#include "res/Strings.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CMyException, CException)

namespace {
// Codes 1 to 8 have their own texts; any other positive code asks for support.
UINT MessageIdForCode(LONG code)
{
    static const UINT ids[] = {314, 316, 317, 318, 319, 320, 321, 322};
    if (code >= 1 && code <= LONG(std::size(ids))) return ids[code - 1];
    return 14;
}
}

void CMyException::Report()
{
    // Delete even when showing the message throws: the caller has let go of us.
    struct Ender {
        CMyException* e;
        ~Ender() { e->Delete(); }
    } ender{this};
    if (m_nCode > 0) AfxMessageBox(LoadString(MessageIdForCode(m_nCode)), MB_OK);
}
