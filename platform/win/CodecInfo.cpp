/*
 * Looks up a video codec in FFmpeg's RIFF tag table and copies its descriptor's names into the
 * caller's record, which is left untouched on failure.
 */
#include "platform/win/CodecInfo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

BOOL ICInfo(DWORD fccType, DWORD fccHandler, ICINFO* info)
{
    if (!info || fccHandler == 0) return FALSE;
    // av_codec_get_id walks a list of tables, so a null pointer has to end it.
    const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
    const AVCodecID id = av_codec_get_id(tags, fccHandler);
    if (id == AV_CODEC_ID_NONE) return FALSE;
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    if (!descriptor || !descriptor->name) return FALSE;
    info->fccType = fccType;
    info->fccHandler = fccHandler;
    info->szName = descriptor->name;
    info->szDescription = descriptor->long_name ? descriptor->long_name : "";
    return TRUE;
}
