#include "transitions/CustomTransitions.h"

#include "platform/framework/Archive.h"

void ReadCustomTransitions(CArchive& ar, CTransitionArray& transitions)
{
    LONG count;
    ar >> count;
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
