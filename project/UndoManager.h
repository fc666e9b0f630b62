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

    CUndoManager();
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Pushes a snapshot of `doc` and empties the redo stack.
    void SaveState(CFrelDoc* doc);
    // Each moves one snapshot between the stacks and reloads `doc` from the new head
    // of the undo stack; nothing when there is nothing to move.
    void Undo(CFrelDoc* doc);
    void Redo(CFrelDoc* doc);
    // Undo steps: the head of the undo stack is the current state, not a step.
    int GetUndoCount() const { return m_undo.empty() ? 0 : int(m_undo.size()) - 1; }
    int GetRedoCount() const { return int(m_redo.size()); }
    void RemoveAll();

private:
    using Snapshot = std::unique_ptr<CMemFile>;
    static void Push(std::deque<Snapshot>& stack, Snapshot snapshot);
    void LoadHead(CFrelDoc* doc);

    std::deque<Snapshot> m_undo;  // front: newest
    std::deque<Snapshot> m_redo;
};
