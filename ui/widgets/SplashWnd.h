#pragma once
// The splash window: the program's picture over the main window at start-up (for
// 10 seconds) and as the About box (until the next key or mouse press). Any key or
// mouse button press anywhere in the program closes it and still has its effect.
#include <QImage>
#include <QWidget>

class QTimer;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static void SetEnabled(bool enabled);
    // Shows the splash over `parent` unless splashes are disabled or one is shown;
    // `timer`: it closes by itself after 10 seconds.
    static void ShowSplash(QWidget* parent, bool timer);
    // Closes the shown splash when `event` is a key or mouse button press; the event
    // goes on in any case.
    static bool CloseOnInput(const QEvent* event);
    // The splash shown now, or null.
    static CSplashWnd* Shown();

    ~CSplashWnd() override;
    bool HasTimer() const { return m_bTimer; }
    const QImage& Bitmap() const { return m_bitmap; }
    // Hides the window; it deletes itself.
    void HideSplashScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd(QWidget* parent, bool timer);

    QImage m_bitmap;
    bool m_bTimer;
    QTimer* m_pTimer = nullptr;
};
