#pragma once
// Colours sampled from a clip's picture for the "Super Screen" key, newest at
// the head. The key's parameters never store them.
#include <cstddef>
#include <deque>

#include "platform/framework/Object.h"
#include "platform/win/WinTypes.h"

class CColorSampleList : public CObject {
    DECLARE_DYNAMIC(CColorSampleList)
public:
    CColorSampleList() = default;
    CColorSampleList(const CColorSampleList& other) : CObject(), m_colors(other.m_colors) {}
    CColorSampleList& operator=(const CColorSampleList& other)
    {
        m_colors = other.m_colors;
        return *this;
    }

    int GetCount() const { return int(m_colors.size()); }
    bool IsEmpty() const { return m_colors.empty(); }
    COLORREF GetAt(int index) const { return m_colors.at(size_t(index)); }
    void AddHead(COLORREF color) { m_colors.push_front(color); }
    void AddTail(COLORREF color) { m_colors.push_back(color); }
    void AddTail(const CColorSampleList& other);
    // Removes the oldest colour; nothing when empty.
    void RemoveTail();
    void RemoveAll() { m_colors.clear(); }
    const std::deque<COLORREF>& GetColors() const { return m_colors; }
    bool operator==(const CColorSampleList& other) const { return m_colors == other.m_colors; }

    // A count in the archive's count encoding, then 4 bytes a colour; loading
    // appends to what the list holds.
    void Serialize(CArchive& ar) override;

private:
    std::deque<COLORREF> m_colors;
};
