/*
 * Hands out heap blocks by handle and keeps the live handles in one set under one mutex. Locking,
 * unlocking, sizing and freeing look the handle up there before they touch the block. The bytes
 * never move and GlobalFree does not consult the lock count, so a pointer from GlobalLock lasts
 * until the block is freed, locked or not.
 */
#include "platform/win/GlobalMemory.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

struct GlobalBlock {
    unsigned char* bytes;
    size_t size;
    int locks;
};

namespace {
constexpr size_t kMaxBlock = size_t(1) << 30;

// Live handles, so a stale or foreign handle is refused instead of dereferenced.
std::mutex g_mutex;
std::unordered_set<GlobalBlock*>& Live()
{
    static std::unordered_set<GlobalBlock*> live;
    return live;
}
}

HGLOBAL GlobalAlloc(UINT /*flags*/, size_t size)
{
    if (size > kMaxBlock) return nullptr;
    // Every block starts zeroed, GMEM_ZEROINIT or not: no reader ever sees stale bytes.
    unsigned char* bytes = new (std::nothrow) unsigned char[size ? size : 1]();
    if (!bytes) return nullptr;
    GlobalBlock* block = new (std::nothrow) GlobalBlock{bytes, size, 0};
    if (!block) {
        // The block was never registered, so nothing else would release the bytes.
        delete[] bytes;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    Live().insert(block);
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!block || !Live().count(block)) return nullptr;
    ++block->locks;
    return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL block)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!block || !Live().count(block) || block->locks == 0) return FALSE;
    // After two locks the first unlock gives TRUE (1 left), the second FALSE (0 left).
    return --block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return block && Live().count(block) ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!block) return nullptr;
    // Erasing both tests and retires the handle, so the deletes run once per registered block.
    if (!Live().erase(block)) return block;
    delete[] block->bytes;
    delete block;
    return nullptr;
}
