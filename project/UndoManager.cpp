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

void CUndoManager::Push(std::deque<Snapshot>& stack, Snapshot snapshot)
{
    stack.push_front(std::move(snapshot));
    if (stack.size() > size_t(kDepthLimit)) stack.pop_back();
}

void CUndoManager::SaveState(CFrelDoc* doc)
{
    auto file = std::make_unique<CMemFile>(kGrowBytes);
    {
        CArchive ar(file.get(), CArchive::store, kArchiveBuffer);
        doc->Serialize(ar);
        ar.Close();
    }
    Push(m_undo, std::move(file));
    m_redo.clear();
}

void CUndoManager::LoadHead(CFrelDoc* doc)
{
    CMemFile* file = m_undo.front().get();
    file->SeekToBegin();
    CArchive ar(file, CArchive::load, kArchiveBuffer);
    doc->Serialize(ar);
    ar.Close();
}

void CUndoManager::Undo(CFrelDoc* doc)
{
    if (m_undo.size() < 2) return;
    Snapshot head = std::move(m_undo.front());
    m_undo.pop_front();
    Push(m_redo, std::move(head));
    LoadHead(doc);
}

void CUndoManager::Redo(CFrelDoc* doc)
{
    if (m_redo.empty()) return;
    Snapshot head = std::move(m_redo.front());
    m_redo.pop_front();
    Push(m_undo, std::move(head));
    LoadHead(doc);
}

void CUndoManager::RemoveAll()
{
    m_undo.clear();
    m_redo.clear();
}
