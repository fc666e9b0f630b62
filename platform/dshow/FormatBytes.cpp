/*
 * Turns a libav error code into text through av_strerror.
 */
#include "platform/dshow/FormatBytes.h"

extern "C" {
#include <libavutil/error.h>
}

CString CodecErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
