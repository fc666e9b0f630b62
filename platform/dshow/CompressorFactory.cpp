/*
 * Turns a place in the catalogue into a video or sound compressor filter that bears that place's
 * class identifier.
 */
#include "platform/dshow/CompressorFactory.h"

#include "platform/dshow/AudioCompressorFilter.h"
#include "platform/dshow/VideoCompressorFilter.h"

CBaseFilter* CreateCompressor(size_t index)
{
    const CompressorEntry* e = CompressorAt(index);
    // The search covers available compressors only, so an entry whose encoder is absent does not
    // find itself.
    if (!e || FindCompressor(e->friendlyName, e->kind) != e) return nullptr;
    return e->kind == CompressorKind::Video ? CreateVideoCompressor(*e, CompressorClsid(index))
                                            : CreateAudioCompressor(*e, CompressorClsid(index));
}
