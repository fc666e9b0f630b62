#pragma once
// A view that stands in for the strip views and the clip bin until they exist:
// it belongs to its document and shows the window's background.
#include <QWidget>

#include "platform/framework/View.h"

class CPlaceholderView : public QWidget, public CView {
    Q_OBJECT
    DECLARE_DYNAMIC(CPlaceholderView)
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The clip bin of the project window.
class CPlaceholderBinView : public CPlaceholderView {
    Q_OBJECT
    DECLARE_DYNAMIC(CPlaceholderBinView)
public:
    using CPlaceholderView::CPlaceholderView;
};

// The video strips of the construction window.
class CPlaceholderVideoView : public CPlaceholderView {
    Q_OBJECT
    DECLARE_DYNAMIC(CPlaceholderVideoView)
public:
    using CPlaceholderView::CPlaceholderView;
};

// The sound strips of the construction window.
class CPlaceholderSoundView : public CPlaceholderView {
    Q_OBJECT
    DECLARE_DYNAMIC(CPlaceholderSoundView)
public:
    using CPlaceholderView::CPlaceholderView;
};
