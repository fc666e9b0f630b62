#pragma once
// Clips and groups read from an archive refer to one another in any order, and a
// damaged file can stop the reading anywhere. While a scope is active it knows
// every clip and group being read, so that a failed load frees all of them and a
// finished load can be checked before anything walks the groups.
#include <unordered_set>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CGroupMember;
class CPane;

class CClipLoadScope {
public:
    // Becomes the active scope of this thread (a nested project's load nests).
    CClipLoadScope();
    // Frees whatever is still tracked, unless released.
    ~CClipLoadScope();
    CClipLoadScope(const CClipLoadScope&) = delete;
    CClipLoadScope& operator=(const CClipLoadScope&) = delete;

    // The loaded objects now belong to their document.
    void Release();
    // Checks what was read against the clip lists that were read: every list entry
    // a distinct clip; every clip read is in a list; group pointers and member lists
    // agree both ways without repeats; no group is empty; no chain loops.
    BOOL CheckStructure(const std::vector<CPane*>& video, const std::vector<CPane*>& sound) const;

    const std::unordered_set<CGroupMember*>& GetMembers() const { return m_members; }

    // Media files that proved readable in the active load: clips sharing a file
    // probe it once per load. Outside a load nothing is remembered.
    static BOOL IsFileChecked(const std::string& path);
    static void MarkFileChecked(const std::string& path);

    // Called by CGroupMember when it is read and when it goes away.
    static void Track(CGroupMember* member);
    static void Untrack(CGroupMember* member);

private:
    CClipLoadScope* m_pPrevious;
    std::unordered_set<CGroupMember*> m_members;
    std::unordered_set<std::string> m_checkedFiles;
    bool m_bReleased = false;
};
