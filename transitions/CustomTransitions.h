#pragma once
// The custom transitions as the data file holds them: an int32 count, then that many
// transition records.
#include <memory>
#include <vector>

#include "transitions/Transition.h"

using CTransitionArray = std::vector<std::unique_ptr<CTransition>>;

// Reads the count, then the records one by one, appending each as soon as it has read
// whole; the first that does not read ends the reading with the archive's exception,
// and what was appended so far stays. Nothing is reserved by the count.
void ReadCustomTransitions(CArchive& ar, CTransitionArray& transitions);
void WriteCustomTransitions(CArchive& ar, const CTransitionArray& transitions);
