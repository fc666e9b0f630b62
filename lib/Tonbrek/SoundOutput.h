#pragma once
// The sound output object over an SDL audio device: a ring of blocks that the
// device's thread plays and refills through the program's fill routine.
#include <SDL.h>

#include <atomic>
#include <vector>

#include "lib/Tonbrek/Tonbrek.h"

class CSoundOutput final : public ISoundOutput {
public:
    CSoundOutput() = default;
    CSoundOutput(const CSoundOutput&) = delete;
    CSoundOutput& operator=(const CSoundOutput&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override;
    HRESULT Open(void* context, int bitsPerSample, int channels, int samplesPerSec, int blocks, int samplesPerBlock,
                 SoundFillProc fill) override;
    HRESULT Close() override;
    HRESULT Reset() override;
    HRESULT GetPosition(int64_t* samples) override;
    HRESULT IsPlaying() override { return m_bPlaying ? S_OK : S_FALSE; }
    HRESULT Pause(BOOL pause) override;
    HRESULT Stop() override;
    HRESULT GetFormat(WAVEFORMATEX* format) override;
    HRESULT GetBlockCount(DWORD* blocks) override;
    HRESULT GetBlockSamples(DWORD* samples) override;
    HRESULT Play() override;

private:
    ~CSoundOutput() override;

    static void SDLCALL Callback(void* self, Uint8* stream, int length);
    // On the device's thread, with the device locked.
    void Pull(Uint8* stream, int length);
    // Asks the fill routine for block i, unless it said it is done.
    void FillBlock(size_t i);
    BYTE Silence() const { return m_format.wBitsPerSample == 8 ? 128 : 0; }

    std::atomic<ULONG> m_nRefs{1};
    SDL_AudioDeviceID m_device = 0;
    bool m_bAudioInit = false;
    void* m_pContext = nullptr;
    SoundFillProc m_pFill = nullptr;
    WAVEFORMATEX m_format{};
    DWORD m_nBlockSamples = 0;
    DWORD m_nBlockBytes = 0;
    std::vector<std::vector<BYTE>> m_blocks;
    std::vector<bool> m_filled;
    bool m_bPrimed = false;  // the ring was filled since Play
    size_t m_nCurrent = 0;
    size_t m_nOffset = 0;
    bool m_bDone = false;
    std::atomic<bool> m_bPlaying{false};
    std::atomic<int64_t> m_nPlayed{0};
};
