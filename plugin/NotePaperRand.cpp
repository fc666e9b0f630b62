/*
 * Builds the shared generator at the first call for it.
 */
#include "plugin/NotePaperRand.h"

CNotePaperRand& NotePaperRand()
{
    static CNotePaperRand sequence;
    return sequence;
}
