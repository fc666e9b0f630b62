/*
 * Looks up the keyboard shortcuts of a command id in a fixed table that is built on the first call
 * and shared by later ones.
 */
#include "ui/commands/Accelerators.h"

#include <map>

QList<QKeySequence> AcceleratorsFor(UINT id)
{
    // Where a command has two keys, Qt treats the first as the primary one and shows it in menus:
    // 57634 displays Ctrl+C, though Ctrl+Insert works too. Keep each key in one entry only,
    // because Qt triggers neither action when two in the same window claim it.
    static const std::map<UINT, QList<QKeySequence>> table = {
        {32784, {QKeySequence(Qt::Key_Return)}},
        {32792, {QKeySequence(Qt::ALT | Qt::Key_Return)}},
        {32835, {QKeySequence(Qt::Key_F5)}},
        {32838, {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {32844, {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {32857, {QKeySequence(Qt::SHIFT | Qt::Key_Space)}},
        {32872, {QKeySequence(Qt::CTRL | Qt::Key_G)}},
        {32873, {QKeySequence(Qt::CTRL | Qt::Key_U)}},
        {32911, {QKeySequence(Qt::CTRL | Qt::Key_L)}},
        {32912, {QKeySequence(Qt::CTRL | Qt::Key_K)}},
        {32936, {QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {57600, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {57601, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {57603, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {57634, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {57635, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {57637, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {57643, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {57644, {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
        {57665, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
    };
    auto it = table.find(id);
    // An id without keys yields an empty list, which leaves its action without a shortcut.
    return it == table.end() ? QList<QKeySequence>() : it->second;
}
