#pragma once
// The clip of the transition strip: it blends the pictures of the clips of strips Va
// and Vb through the transition it owns.
#include "project/PaneVideo.h"
#include "transitions/Transition.h"

// Length in frames of a new transition clip (the insert preference); 10 until the
// application sets it. Values below 1 are taken as 1.
void SetDefaultTransitionLength(int frames);
int GetDefaultTransitionLength();

constexpr int kTransitionStrip = 1;

class CPaneTransition : public CPaneVideo {
    DECLARE_SERIAL(CPaneTransition)
public:
    CPaneTransition() = default;
    // A new clip of the default length for `transition`, labelled with its alias or,
    // without one, its tool name.
    CPaneTransition(const CTransition& transition, int rate);
    ~CPaneTransition() override = default;

    CPane* Clone() const override { return new CPaneTransition(*this); }
    int GetIconIndex() const override { return 2 * 2 + (m_bVisible ? 0 : 1); }
    CString GetDisplayName() const override { return m_strAlias; }
    BOOL AcceptsStrip(int strip) const override { return strip == kTransitionStrip; }
    BOOL CanTrim() const override { return TRUE; }
    BOOL Tune(CFrelDoc* doc) override;
    BOOL Trim(CFrelDoc* doc) override;
    void ShowInfo(CFrelDoc* doc) override;
    CString GetTypeName() const override;
    COLORREF GetStripColor() const override { return RGB(128, 0, 255); }
    void DrawOnStrip(const StripDrawContext& ctx) override;
    void Serialize(CArchive& ar) override;

    // The blend of `from` (picture A) and `to` (picture B) at clip-relative time `t`
    // into `out`; black outside the clip. A missing tool leaves `out` as it was.
    // `effects` is not used.
    void Render(double t, CImage* from, CImage* to, CImage* out, BOOL effects);
    // The clip's own picture: the blend half-way through of the two sample pictures.
    void GetFrame(double t, CImage* out, BOOL effects) override;

    CTransition m_transition;

protected:
    CPaneTransition(const CPaneTransition& other) : CPaneVideo(other), m_transition(other.m_transition) {}
};
