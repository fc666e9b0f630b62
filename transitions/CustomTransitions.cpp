#include "transitions/CustomTransitions.h"

#include "platform/framework/Archive.h"

namespace {
// Tool name, label and alias lengths, the fields, the custom value and maximum, the tool index.
constexpr ULONGLONG kMinTransitionBytes = 3 + 4 * (TransitionParamBlock::kFieldCount + 3);
}

void ReadCustomTransitions(CArchive& ar, CTransitionArray& transitions)
{
    LONG count;
    ar >> count;
    // Every record holds at least its three strings' lengths and its integers.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckAvailable(ULONGLONG(count), kMinTransitionBytes);
    for (LONG i = 0; i < count; ++i) {
        auto transition = std::make_unique<CTransition>();
        transition->Serialize(ar);
        transitions.push_back(std::move(transition));
    }
}

void WriteCustomTransitions(CArchive& ar, const CTransitionArray& transitions)
{
    ar << LONG(transitions.size());
    for (const auto& transition : transitions) transition->Serialize(ar);
}
