#pragma once
// The plug-in's string resources, neutral and Russian, as the table the host reads.
#include "lib/Zuapi/ZuapiPlugin.h"

constexpr WORD LANG_NEUTRAL_ID = 0;
constexpr WORD LANG_RUSSIAN_ID = 0x419;

const ToolStringEntry* NotePaperStringTable();
// The text of string `id` in `language`, else the neutral one; null when there is none.
const char* NotePaperString(UINT id, WORD language);
