/*
 * Keeps sampled colours in a deque and can join, trim and store them.
 */
#include "effects/key/ColorSampleList.h"

#include <vector>

#include "platform/framework/Archive.h"

IMPLEMENT_DYNAMIC(CColorSampleList, CObject)

void CColorSampleList::AddTail(const CColorSampleList& other)
{
    // A copy first, so that appending a list to itself doubles it once.
    const std::deque<COLORREF> colors = other.m_colors;
    m_colors.insert(m_colors.end(), colors.begin(), colors.end());
}

void CColorSampleList::RemoveTail()
{
    // Calling pop_back on an empty deque is undefined, hence the test.
    if (!m_colors.empty()) m_colors.pop_back();
}

void CColorSampleList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_colors.size()));
        for (COLORREF c : m_colors) ar << DWORD(c);
        return;
    }
    const DWORD count = ar.ReadCount();
    ar.CheckAvailable(count, 4);
    // Colours are collected apart and appended only when all are read, so a truncated record
    // leaves the list as it was.
    std::vector<COLORREF> read(count);
    for (COLORREF& c : read) {
        DWORD v;
        ar >> v;
        c = v;
    }
    m_colors.insert(m_colors.end(), read.begin(), read.end());
}
