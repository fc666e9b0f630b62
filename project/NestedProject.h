#pragma once
// What the two nested-project clips share: the nested project's copy, record and
// reading, the clip's time inside it and the limits of its length and edges.
#include <memory>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class CArchive;
class CFrelDoc;
class CPane;

// Nesting deeper than this is refused when a project is read.
constexpr int kMaxNestingDepth = 32;

// A deep copy of `source` that runs at the clip's `rate` (its clips rescaled); its own
// rate before the change goes to `*ownRate`.
std::unique_ptr<CFrelDoc> CopyNestedProject(const CFrelDoc& source, int rate, int* ownRate);
// A deep copy of a nested project, unchanged.
std::unique_ptr<CFrelDoc> CopyNestedProject(const CFrelDoc& nested);
// The nested project in the project file's own form. Into a file its clip paths are
// kept relative to that file's folder, as the outer project's are; elsewhere (undo
// snapshots, copies) they are written whole.
void WriteNestedProject(CArchive& ar, CFrelDoc& nested);
// Reads a nested project written by WriteNestedProject into a new document whose
// path becomes `path`. All or nothing; the load folder is the outer project's again
// afterwards. Refused (the archive's exception) beyond kMaxNestingDepth levels and
// when its lists name any clip not read inside it.
std::unique_ptr<CFrelDoc> ReadNestedProject(CArchive& ar, const CString& path);

// The nested frame of clip-relative time `t`: ((in-point + t) x step + 5000) / 10000
// truncated, or the stop frame when it is in use.
int NestedFrameAt(const CPane& clip, double t);
// Length and edge limits in clip frames for a nested project `duration` frames long
// (L = duration x 10000 / step); with the stop frame in use the clip may be any length.
double NestedSourceLength(const CPane& clip, int duration);
BOOL IsValidNestedLength(const CPane& clip, int duration, int length);
void SetNestedLength(CPane& clip, int duration, int length);
int ClampNestedLeftEdge(const CPane& clip, int x);
int ClampNestedRightEdge(const CPane& clip, int duration, int x);
// BeginPlayback or EndPlayback on every visible clip of one side of `doc`.
void SetNestedPlayback(CFrelDoc& doc, BOOL video, BOOL begin);
