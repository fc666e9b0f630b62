#pragma once
// Note paper, run by the note-paper plug-in's tool.
#include "effects/filters/FilterParameters.h"

class CF_NotePaper : public CFilterParameters {
public:
    CF_NotePaper();
};
