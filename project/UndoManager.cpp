/*
 * Steps through document states by moving serialized snapshots between two stacks. The front of
 * the undo stack mirrors the current state, so the starting state must be saved too before a first
 * change can be undone. m_nBytes covers both stacks: saving and dropping adjust it, while moving
 * leaves it alone.
 */
#include "project/UndoManager.h"

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "project/FrelDoc.h"

namespace {
constexpr UINT kGrowBytes = 1024;
constexpr int kArchiveBuffer = 4096;
}

CUndoManager::CUndoManager() = default;

CUndoManager::~CUndoManager() { RemoveAll(); }

void CUndoManager::DropTail(std::deque<Snapshot>& stack)
{
    m_nBytes -= size_t(stack.back()->GetLength());
    stack.pop_back();
}

void CUndoManager::KeepWithinLimits()
{
    // One drop is enough, since a save or a move adds at most one snapshot to a stack.
    if (m_undo.size() > size_t(kDepthLimit)) DropTail(m_undo);
    if (m_redo.size() > size_t(kDepthLimit)) DropTail(m_redo);
    while (m_nBytes > m_nMemoryLimit && m_undo.size() > 1) DropTail(m_undo);
    while (m_nBytes > m_nMemoryLimit && !m_redo.empty()) DropTail(m_redo);
}

void CUndoManager::Move(std::deque<Snapshot>& from, std::deque<Snapshot>& to)
{
    to.push_front(std::move(from.front()));
    from.pop_front();
}

void CUndoManager::SaveState(CFrelDoc* doc)
{
    auto file = std::make_unique<CMemFile>(kGrowBytes);
    {
        CArchive ar(file.get(), CArchive::store, kArchiveBuffer);
        doc->Serialize(ar);
        // Closing flushes the archive's buffer, so the length read below is complete.
        ar.Close();
    }
    // Reached only if serializing did not throw, so a failed save leaves both stacks untouched.
    m_nBytes += size_t(file->GetLength());
    m_undo.push_front(std::move(file));
    while (!m_redo.empty()) DropTail(m_redo);
    KeepWithinLimits();
}

void CUndoManager::LoadHead(CFrelDoc* doc)
{
    CMemFile* file = m_undo.front().get();
    // Writing or an earlier load left the position elsewhere.
    file->SeekToBegin();
    CArchive ar(file, CArchive::load, kArchiveBuffer);
    doc->Serialize(ar);
    ar.Close();
}

void CUndoManager::Undo(CFrelDoc* doc)
{
    if (m_undo.size() < 2) return;
    Move(m_undo, m_redo);
    try {
        LoadHead(doc);
    } catch (...) {
        Move(m_redo, m_undo);
        throw;
    }
    KeepWithinLimits();
}

void CUndoManager::Redo(CFrelDoc* doc)
{
    if (m_redo.empty()) return;
    Move(m_redo, m_undo);
    try {
        LoadHead(doc);
    } catch (...) {
        Move(m_undo, m_redo);
        throw;
    }
    KeepWithinLimits();
}

void CUndoManager::RemoveAll()
{
    m_undo.clear();
    m_redo.clear();
    m_nBytes = 0;
}
