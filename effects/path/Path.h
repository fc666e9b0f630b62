#pragma once
// A clip's motion path: nodes in ascending time, interpolated at a progress
// 0..10000, turned into a quadrilateral of the frame, painted into an 8-bit
// warp mask and used to warp the clip's picture (and its planes) into place.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/path/PathParameters.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/String.h"
#include "platform/gdi/PlaneRasterizer.h"

class CImage;

using CPathNodeList = std::vector<std::unique_ptr<CPathParameters>>;

class CPath : public CObject {
    DECLARE_SERIAL(CPath)
public:
    // Two nodes that carry the picture across the frame from left to right.
    CPath();
    CPath(const CPath& other);
    CPath& operator=(const CPath& other);
    ~CPath() override;

    // Node count (uint32) and 68 bytes a node; no header, no class tag. A record
    // with no node, or with more nodes than the bytes left hold, is refused with
    // the archive exception before anything is read, and a record cut short
    // likewise: the path keeps the nodes it had.
    void Serialize(CArchive& ar) override;

    // Path files (".frh") hold exactly the record. Loading refuses a file whose
    // length is not that of its record and keeps the old nodes; failures throw
    // CFileException* or CArchiveException*. Saving replaces the file at once.
    void LoadFile(const CString& path);
    void SaveFile(const CString& path) const;

    // The node at progress t: a copy of a node, or one interpolated between two.
    void GetParameters(CPathParameters* out, int t) const;

    // Gives the mask the rectangle's size (made on first use, remade when the size
    // changes). Throws CMyException code 2 for a size no picture can have.
    void PrepareWarpMask(const CRect* frame);
    // Computes the node's quadrilateral and paints the mask: 0 inside, 255 outside,
    // grey along the edges of a picture turned by other than a multiple of 90.
    void DrawWarpMask(const CPathParameters& node);
    // Warps the picture in place through the mask; `smooth` selects bilinear sampling.
    // Planes narrower than the picture throw CMyException code 2.
    void Warp(const CPathParameters& node, CImage* image, BOOL smooth);
    void Apply(int t, const CRect* frame, CImage* image, BOOL smooth);

    // An anti-aliased line into the mask (y from the top): lowers each byte it
    // touches, so an edge only ever makes the mask more opaque.
    void DrawEdge(CPoint p1, CPoint p2);
    // Lowers the mask byte at (x, y) to 255 - c when it is above that; ignores
    // points outside the mask.
    void PlotEdge(int64_t x, int64_t y, int c);

    // Sets every node's corners and scale so that a source of another shape keeps
    // its proportions in the frame. Nothing changes for an empty frame.
    void FitToFrame(const CRect* frame, const CRect* source);

    CPathNodeList m_Nodes;
    BOOL m_bSmooth;  // bilinear sampling; not stored

    // The warp mask of the last frame, bottom-up rows of m_nMaskStride bytes.
    std::vector<BYTE> m_Mask;
    BYTE* m_pMaskBits;
    LONG m_nMaskStride;
    // The last drawn node's quadrilateral in frame pixels (y from the top), in the
    // order of the corners, with its edges: 0 left (quad 0 - quad 1), 1 right
    // (quad 2 - quad 3), 2 top (quad 0 - quad 3), 3 bottom (quad 1 - quad 2).
    CPoint m_ptQuad[4];
    LONG m_nMaskWidth, m_nMaskHeight;
    LONG m_nEdgeX[4], m_nEdgeY[4];
    LONG m_nEdgeLen[4];

private:
    void CopyNodes(const CPath& other);
    void Store(CArchive& ar) const;
    void ComputeQuad(const CPathParameters& node);
    void FillQuad();

    // The warp's copies of the picture and its planes, kept between frames so
    // that a warp allocates nothing once the frame size has settled.
    std::vector<BYTE> m_source;
    std::vector<BYTE> m_sourceMask;
    std::vector<BYTE> m_sourceScale;
    std::vector<double> m_rowU, m_rowV;  // one row's source positions
    CPlaneRasterizer m_rasterizer;
};
