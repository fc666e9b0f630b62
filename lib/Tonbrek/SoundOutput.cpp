/*
 * Plays PCM through an SDL device from a ring of equal blocks. Open checks the format, sizes the
 * ring and opens the device paused; Play resets the ring and unpauses. From then on SDL's thread
 * calls Pull, which copies blocks out in order and has FillBlock refill each one as it runs out.
 * The ring's state has no lock of its own, so the control methods pause or close the device before
 * they change it, while the played count and the playing flag are atomic.
 */
#include "lib/Tonbrek/SoundOutput.h"

#include <algorithm>
#include <cstring>

namespace {
// Blocks of more than this many bytes are refused: no program frame is that long.
constexpr int64_t kMaxBlockBytes = int64_t(1) << 24;
constexpr int kMaxBlocks = 64;
}

HRESULT CSoundOutput::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_ISoundOutput) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<ISoundOutput*>(this);
    return S_OK;
}

// Tests the value the atomic decrement returned, not the member again, so two threads releasing
// together cannot both see 0.
ULONG CSoundOutput::Release()
{
    const ULONG left = --m_nRefs;
    if (left == 0) delete this;
    return left;
}

CSoundOutput::~CSoundOutput() { Close(); }

HRESULT CSoundOutput::Open(void* context, int bitsPerSample, int channels, int samplesPerSec, int blocks,
                           int samplesPerBlock, SoundFillProc fill)
{
    // Open on an open output starts over; even when the arguments are then refused, the old output
    // is gone.
    Close();
    if (!fill || (bitsPerSample != 8 && bitsPerSample != 16) || channels < 1 || channels > 8 || samplesPerSec <= 0 ||
        blocks < 1 || blocks > kMaxBlocks || samplesPerBlock <= 0)
        return E_INVALIDARG;
    // Bytes of one sample across the channels: 16 bits and 2 channels give 4, so 1000 samples make
    // a block of 4000 bytes. In 64 bits the product cannot overflow before it is compared with the
    // limit.
    const int64_t align = int64_t(bitsPerSample / 8) * channels;
    if (align * samplesPerBlock > kMaxBlockBytes) return E_INVALIDARG;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return E_FAIL;
    // Remembered so that Close gives the subsystem back exactly once, also when the device fails
    // to open below.
    m_bAudioInit = true;

    m_format = WAVEFORMATEX{};
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = WORD(channels);
    m_format.nSamplesPerSec = DWORD(samplesPerSec);
    m_format.wBitsPerSample = WORD(bitsPerSample);
    m_format.nBlockAlign = WORD(align);
    m_format.nAvgBytesPerSec = m_format.nSamplesPerSec * m_format.nBlockAlign;
    m_pContext = context;
    m_pFill = fill;
    m_nBlockSamples = DWORD(samplesPerBlock);
    m_nBlockBytes = DWORD(align * samplesPerBlock);
    m_blocks.assign(size_t(blocks), std::vector<BYTE>(m_nBlockBytes));
    m_filled.assign(size_t(blocks), false);

    SDL_AudioSpec want{}, have{};
    want.freq = samplesPerSec;
    want.format = bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = Uint8(channels);
    want.samples = 1024;
    want.callback = &CSoundOutput::Callback;
    want.userdata = this;
    // SDL converts to whatever the device takes; the blocks keep the program's format.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        Close();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CSoundOutput::Close()
{
    // The order matters: the device must be closed before the blocks and the fill routine go, as
    // the callback uses both.
    Stop();
    if (m_device) SDL_CloseAudioDevice(m_device);
    m_device = 0;
    if (m_bAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bAudioInit = false;
    m_blocks.clear();
    m_filled.clear();
    m_pFill = nullptr;
    return S_OK;
}

HRESULT CSoundOutput::Reset()
{
    // Changes the count alone; the ring goes on from where it is.
    m_nPlayed = 0;
    return S_OK;
}

HRESULT CSoundOutput::GetPosition(int64_t* samples)
{
    if (!samples) return E_POINTER;
    *samples = m_nPlayed;
    return S_OK;
}

HRESULT CSoundOutput::Pause(BOOL pause)
{
    if (!m_device) return E_FAIL;
    // Takes effect just between Play and Stop, so letting go cannot start an output that was never
    // played. The playing flag stays set while held, and IsPlaying still answers S_OK.
    if (m_bPlaying) SDL_PauseAudioDevice(m_device, pause ? 1 : 0);
    return S_OK;
}

HRESULT CSoundOutput::Stop()
{
    // Pausing takes the device's lock: once it returns the callback has left and stays out.
    if (m_device) SDL_PauseAudioDevice(m_device, 1);
    m_bPlaying = false;
    return S_OK;
}

HRESULT CSoundOutput::GetFormat(WAVEFORMATEX* format)
{
    if (!format) return E_POINTER;
    if (!m_device) return E_FAIL;
    *format = m_format;
    return S_OK;
}

HRESULT CSoundOutput::GetBlockCount(DWORD* blocks)
{
    if (!blocks) return E_POINTER;
    *blocks = DWORD(m_blocks.size());
    return S_OK;
}

HRESULT CSoundOutput::GetBlockSamples(DWORD* samples)
{
    if (!samples) return E_POINTER;
    *samples = m_nBlockSamples;
    return S_OK;
}

HRESULT CSoundOutput::Play()
{
    if (!m_device) return E_FAIL;
    // With the callback kept out, the ring can be reset here without a lock.
    Stop();
    std::fill(m_filled.begin(), m_filled.end(), false);
    // Makes the first Pull fill the whole ring, so the fill routine runs on the device's thread
    // and not in this call.
    m_bPrimed = false;
    m_nCurrent = m_nOffset = 0;
    m_bDone = false;
    m_nPlayed = 0;
    m_bPlaying = true;
    SDL_PauseAudioDevice(m_device, 0);
    return S_OK;
}

void SDLCALL CSoundOutput::Callback(void* self, Uint8* stream, int length)
{
    static_cast<CSoundOutput*>(self)->Pull(stream, length);
}

void CSoundOutput::FillBlock(size_t i)
{
    // The block stays marked unfilled, which is where Pull stops once the last sound is played.
    if (m_bDone) return;
    std::vector<BYTE>& block = m_blocks[i];
    // What the routine leaves unwritten plays as silence.
    std::memset(block.data(), Silence(), block.size());
    const LONG result = m_pFill(m_pContext, block.data(), m_nBlockBytes, DWORD(i), m_nBlockSamples);
    m_filled[i] = true;
    if (result < 0) m_bDone = true;
}

void CSoundOutput::Pull(Uint8* stream, int length)
{
    size_t left = size_t(std::max(length, 0));
    if (!m_bPrimed) {
        m_bPrimed = true;
        for (size_t i = 0; i < m_blocks.size(); ++i) FillBlock(i);
    }
    // One request may span several blocks. With 3000-byte blocks and a request of 4096, the first
    // pass takes 3000 and refills that block, and the second takes 1096 from the next and leaves
    // the offset there.
    while (left > 0 && !m_blocks.empty() && m_filled[m_nCurrent]) {
        const std::vector<BYTE>& block = m_blocks[m_nCurrent];
        const size_t n = std::min(left, block.size() - m_nOffset);
        std::memcpy(stream, block.data() + m_nOffset, n);
        stream += n;
        left -= n;
        m_nOffset += n;
        // Counts samples per channel as they are handed to SDL, a little before they are heard:
        // 3000 bytes at 4 bytes a sample add 750.
        m_nPlayed += int64_t(n / m_format.nBlockAlign);
        if (m_nOffset < block.size()) break;
        // Played out: refilled at once, it goes to the back of the ring.
        m_filled[m_nCurrent] = false;
        FillBlock(m_nCurrent);
        m_nCurrent = (m_nCurrent + 1) % m_blocks.size();
        m_nOffset = 0;
    }
    // The device's buffer must be filled whole, so what the ring could not supply becomes silence.
    if (left > 0) std::memset(stream, Silence(), left);
}
