/*
 * Holds the state shared by the tools: the images, the fragments, the mode, the offsets and a few
 * plain integers. Negative parameter ids are dealt with here, while ids from 0 up go to the
 * SetOwnParameter, GetOwnParameter and GetOwnDimension hooks, which derived tools override. Values
 * travel as untyped pointers and are copied by the size the id implies, so the caller must supply
 * the matching type. Images are shared by reference count, whereas fragments are copied when set,
 * and the destructor gives up both.
 */
#include "lib/Zuapi/ZuapiTool.h"

#include <cstring>

CZuTool::CZuTool() = default;

CZuTool::~CZuTool()
{
    ReleaseWA(m_pImage);
    ReleaseWA(m_pOutput);
    DeleteFragment(m_pFragment);
    DeleteFragment(m_pMask);
}

int CZuTool::GetCapsFlags(int) { return QV_RUN_IN_PLACE; }

void CZuTool::SetImage(WA* image)
{
    // The new reference is taken before the old one is dropped; setting the same image again could
    // otherwise free it in between.
    AddRefWA(image);
    ReleaseWA(m_pImage);
    m_pImage = image;
}

void CZuTool::SetOutputImage(WA* image)
{
    AddRefWA(image);
    ReleaseWA(m_pOutput);
    m_pOutput = image;
}

namespace {
int ReplaceFragment(FRAGMENT*& slot, const FRAGMENT* fragment)
{
    FRAGMENT* copy = nullptr;
    // Copying first means a failed copy leaves the old fragment in place, and a tool can be given
    // its own fragment.
    if (fragment && !(copy = CopyFragment(fragment))) return QVERR_NO_MEMORY;
    DeleteFragment(slot);
    slot = copy;
    return 0;
}

// Maps the ids of the plain integers to their slots in m_plain; -1 means the id is unknown, which
// callers also use as the validity test.
int PlainIndex(int id)
{
    switch (id) {
    case -2: return 0;
    case -9: return 1;
    case -13: return 2;
    case -14: return 3;
    default: return -1;
    }
}
}

int CZuTool::SetFragment(const FRAGMENT* fragment) { return ReplaceFragment(m_pFragment, fragment); }
int CZuTool::SetMask(const FRAGMENT* mask) { return ReplaceFragment(m_pMask, mask); }

int CZuTool::SetParameter(int id, int element, const void* value)
{
    if (!value) return QVERR_BAD_VALUE;
    if (id >= 0) return SetOwnParameter(id, element, value);
    if (id == TP_OFFSET) {
        // Offsets fill up without gaps. With two stored, elements 0 and 1 overwrite, 2 appends and
        // 3 is refused.
        if (element < 0 || element >= QV_MAX_OFFSETS || element > m_nOffsets) return QVERR_BAD_PARAMETER;
        std::memcpy(&m_offsets[element], value, sizeof(WAPOINT));
        if (element == m_nOffsets) ++m_nOffsets;
        return 0;
    }
    if (element != 0) return QVERR_BAD_PARAMETER;
    WA* wa = nullptr;
    FRAGMENT* frg = nullptr;
    int n = 0;
    switch (id) {
    case TP_IMAGE:
    case TP_SOURCE_IMAGE:
        std::memcpy(&wa, value, sizeof wa);
        SetImage(wa);
        return 0;
    case TP_OUTPUT_IMAGE:
        std::memcpy(&wa, value, sizeof wa);
        SetOutputImage(wa);
        return 0;
    case TP_FRAGMENT:
        std::memcpy(&frg, value, sizeof frg);
        return SetFragment(frg);
    case TP_MASK:
        std::memcpy(&frg, value, sizeof frg);
        return SetMask(frg);
    case TP_MODE:
        std::memcpy(&n, value, sizeof n);
        if (n != 1 && n != 2) return QVERR_BAD_VALUE;
        m_nMode = n;
        return 0;
    default: {
        const int i = PlainIndex(id);
        if (i < 0) return QVERR_BAD_PARAMETER;
        std::memcpy(&m_plain[i], value, sizeof(int));
        return 0;
    }
    }
}

int CZuTool::GetParameter(int id, int element, void* value)
{
    if (!value) return QVERR_BAD_VALUE;
    if (id >= 0) return GetOwnParameter(id, element, value);
    if (id == TP_OFFSET) {
        if (element < 0 || element >= m_nOffsets) return QVERR_BAD_PARAMETER;
        std::memcpy(value, &m_offsets[element], sizeof(WAPOINT));
        return 0;
    }
    if (element != 0) return QVERR_BAD_PARAMETER;
    switch (id) {
    case TP_IMAGE:
    case TP_SOURCE_IMAGE:
        // The caller receives a reference of its own and has to release it.
        AddRefWA(m_pImage);
        std::memcpy(value, &m_pImage, sizeof m_pImage);
        return 0;
    case TP_OUTPUT_IMAGE:
        AddRefWA(m_pOutput);
        std::memcpy(value, &m_pOutput, sizeof m_pOutput);
        return 0;
    case TP_FRAGMENT:
        // Hands out the tool's own fragment, not a copy: the caller must not delete it, and it is
        // gone after the next SetFragment. The mask below is copied and belongs to the caller.
        std::memcpy(value, &m_pFragment, sizeof m_pFragment);
        return 0;
    case TP_MASK: {
        FRAGMENT* copy = nullptr;
        if (m_pMask && !(copy = CopyFragment(m_pMask))) return QVERR_NO_MEMORY;
        std::memcpy(value, &copy, sizeof copy);
        return 0;
    }
    case TP_MODE:
        std::memcpy(value, &m_nMode, sizeof m_nMode);
        return 0;
    default: {
        const int i = PlainIndex(id);
        if (i < 0) return QVERR_BAD_PARAMETER;
        std::memcpy(value, &m_plain[i], sizeof(int));
        return 0;
    }
    }
}

int CZuTool::GetParamDimension(int id)
{
    if (id >= 0) return GetOwnDimension(id);
    if (id == TP_OFFSET) return m_nOffsets;
    switch (id) {
    case TP_IMAGE:
    case TP_SOURCE_IMAGE:
    case TP_OUTPUT_IMAGE:
    case TP_FRAGMENT:
    case TP_MASK:
    case TP_MODE: return 1;
    default: return PlainIndex(id) >= 0 ? 1 : 0;
    }
}

// Gives the caller a fragment to own, even when the tool has none set.
int CZuTool::GetOutFrg(FRAGMENT** fragment)
{
    if (!fragment) return QVERR_BAD_VALUE;
    *fragment = m_pFragment ? CopyFragment(m_pFragment) : CreateEmptyFrg(1);
    return *fragment ? 0 : QVERR_NO_MEMORY;
}

int CZuTool::SetOwnParameter(int, int, const void*) { return QVERR_BAD_PARAMETER; }
int CZuTool::GetOwnParameter(int, int, void*) { return QVERR_BAD_PARAMETER; }
int CZuTool::GetOwnDimension(int) { return 0; }
