#pragma once
// The undo history of one project: snapshots of the whole serialized document,
// newest first, on an undo and a redo stack.
#include <deque>
#include <memory>

class CFrelDoc;
class CMemFile;

class CUndoManager {
public:
    // Snapshots a stack may hold; a push beyond it drops the oldest one.
    static constexpr int kDepthLimit = 32000;
    // Bytes all snapshots may take together; the oldest undo steps go first, and
    // the current state always stays.
    static constexpr size_t kMemoryLimit = size_t(256) << 20;

    CUndoManager();
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Pushes a snapshot of `doc` and empties the redo stack.
    void SaveState(CFrelDoc* doc);
    // Each moves one snapshot between the stacks and reloads `doc` from the new head
    // of the undo stack; nothing when there is nothing to move. A snapshot that does
    // not load leaves the document and both stacks as they were and passes the
    // exception on.
    void Undo(CFrelDoc* doc);
    void Redo(CFrelDoc* doc);
    // Undo steps: the head of the undo stack is the current state, not a step.
    int GetUndoCount() const { return m_undo.empty() ? 0 : int(m_undo.size()) - 1; }
    int GetRedoCount() const { return int(m_redo.size()); }
    void RemoveAll();
    // The bytes the snapshots take now, and the bound on them (kMemoryLimit unless set).
    size_t GetMemoryUsed() const { return m_nBytes; }
    void SetMemoryLimit(size_t bytes) { m_nMemoryLimit = bytes; }

private:
    using Snapshot = std::unique_ptr<CMemFile>;
    // Moves the head of `from` to the head of `to`.
    void Move(std::deque<Snapshot>& from, std::deque<Snapshot>& to);
    void DropTail(std::deque<Snapshot>& stack);
    void KeepWithinLimits();
    void LoadHead(CFrelDoc* doc);

    std::deque<Snapshot> m_undo;  // front: newest
    std::deque<Snapshot> m_redo;
    size_t m_nBytes = 0;
    size_t m_nMemoryLimit = kMemoryLimit;
};
