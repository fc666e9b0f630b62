#pragma once
// What the fuzz targets share: one start-up for the process (offscreen Qt, a private
// folder, the record classes, the filter catalogue, the tool host and answers that skip
// missing files without asking anyone), a reader of the input's bytes, archive round
// trips in memory and the tables the seed writer and the targets index alike.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/framework/Archive.h"
#include "platform/framework/String.h"

class CImage;
class CFrelDoc;
struct ToolHostSite;

namespace fuzz {

// Once per process; libFuzzer and the replay call it through LLVMFuzzerInitialize.
void Initialise();
ToolHostSite* Site();
// This process's own folder, ending in '/': scratch files, and the sample pictures
// "still.png" and "pict0001.bmp" to "pict0003.bmp" that clips in the seeds name.
const CString& Folder();
// Replaces Folder() + name by `data` (a new file each time) and gives its path.
CString WriteScratch(const char* name, std::span<const uint8_t> data);
// A picture of `width` x `height` with distinct pixels.
std::unique_ptr<CImage> SampleImage(int width, int height);

// Values from the front of the input; past its end every value is 0.
class CInput {
public:
    explicit CInput(std::span<const uint8_t> data) : m_data(data) {}
    uint8_t Byte();
    int32_t Int();
    // Text up to the next NUL (which is taken) or the end.
    CString Text();
    std::span<const uint8_t> Rest() { return m_data.subspan(m_at); }

private:
    std::span<const uint8_t> m_data;
    size_t m_at = 0;
};

// Runs `work`; TRUE when it ended in the framework's exception (thrown by pointer),
// a reader's clean refusal, which is deleted.
template <class Work>
bool Refused(Work&& work)
{
    try {
        work();
        return false;
    } catch (CException* e) {
        e->Delete();
        return true;
    }
}

// Reads `data` through `read` from a loading archive; TRUE when it was refused.
template <class Read>
bool RefusedLoad(std::span<const uint8_t> data, Read&& read)
{
    std::vector<BYTE> copy(data.begin(), data.end());
    CMemFile file(copy.data(), UINT(copy.size()));
    return Refused([&] {
        CArchive ar(&file, CArchive::load);
        read(ar);
    });
}

// The bytes `write` stores into an archive.
template <class Write>
std::vector<uint8_t> Stored(Write&& write)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<uint8_t> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Stops the run: something that was read broke a promise the program relies on.
[[noreturn]] void Broken(const char* what);

// Draws every visible clip of the document on a strip canvas, the bin thumbnail and
// labels of every clip, and renders each video clip's first, middle and last frame
// with its effects into a small picture.
void DrawAndRender(CFrelDoc& doc);

// The record classes of clips and groups, which the clip record target reads.
std::vector<const CRuntimeClass*> ClipRecordClasses();
// The tool names the tool targets pick by index: the tool-backed filters' tools in
// catalogue order (fixed by the project format), then the host's paste tool.
std::vector<CString> ToolNames();

}  // namespace fuzz
