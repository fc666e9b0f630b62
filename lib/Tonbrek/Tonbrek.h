#pragma once
// The sound output component: plays blocks of PCM that the program's fill routine
// supplies, one block at a time, on the component's own thread. The program loads the
// library from its folder and creates the object through its class object.
#include <cstdint>

#include "platform/dshow/Unknown.h"
#include "platform/win/Guid.h"
#include "platform/win/HResult.h"
#include "platform/win/WinTypes.h"
#include "platform/win/WaveFormat.h"

// Fills `block` (bytes of one block) with the next sound; a negative result says the
// sound is done: that block is still played, and the routine is not called again.
// The three values: the block's bytes, its index in the queue and its samples.
using SoundFillProc = LONG (*)(void* context, BYTE* block, DWORD bytes, DWORD index, DWORD samples);

// The name of the library file in the program folder.
constexpr const char kTonbrekLibrary[] = "libTonbrek.so";

// {78132443-4462-11D5-92A8-0080ADAB2595}: the component's class.
constexpr CLSID CLSID_SoundOutput = {0x78132443, 0x4462, 0x11D5, {0x92, 0xA8, 0x00, 0x80, 0xAD, 0xAB, 0x25, 0x95}};
// {78132451-4462-11D5-92A8-0080ADAB2595}: ISoundOutput.
constexpr IID IID_ISoundOutput = {0x78132451, 0x4462, 0x11D5, {0x92, 0xA8, 0x00, 0x80, 0xAD, 0xAB, 0x25, 0x95}};
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The operations keep their places: the program calls them by position.
struct ISoundOutput : public IUnknown {
    // 3: opens the output for this format and a queue of `blocks` blocks of
    // `samplesPerBlock` samples each; stopped until Play.
    virtual HRESULT Open(void* context, int bitsPerSample, int channels, int samplesPerSec, int blocks,
                         int samplesPerBlock, SoundFillProc fill) = 0;
    // 4: stops and closes the output.
    virtual HRESULT Close() = 0;
    // 5: sets the count of samples played back to 0.
    virtual HRESULT Reset() = 0;
    // 6: samples played since Play (or Reset).
    virtual HRESULT GetPosition(int64_t* samples) = 0;
    // 7: S_OK while playing, S_FALSE otherwise.
    virtual HRESULT IsPlaying() = 0;
    // 8: holds the output (non-zero) or lets it go on (0).
    virtual HRESULT Pause(BOOL pause) = 0;
    // 9: stops playing; when it returns the fill routine is no longer called.
    virtual HRESULT Stop() = 0;
    // 10: the format given to Open.
    virtual HRESULT GetFormat(WAVEFORMATEX* format) = 0;
    // 11, 12: the queue given to Open.
    virtual HRESULT GetBlockCount(DWORD* blocks) = 0;
    virtual HRESULT GetBlockSamples(DWORD* samples) = 0;
    // 13: fills the queue through the fill routine and starts playing.
    virtual HRESULT Play() = 0;

protected:
    ~ISoundOutput() override = default;
};

struct IClassFactory : public IUnknown {
    virtual HRESULT CreateInstance(void* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() override = default;
};

// The library's export: the class object of `clsid` with interface `iid`.
using DllGetClassObjectProc = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
