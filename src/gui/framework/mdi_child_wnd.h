// The frame of one view inside the main window. Its title is the document's
// title, followed by ":n" when the document has more than one window.
// Closing the last frame of a modified document asks to save it first.
#pragma once

#include <QMdiSubWindow>

class CDocument;
class CView;

class CMDIChildWnd : public QMdiSubWindow {
    Q_OBJECT
public:
    CMDIChildWnd();

    CView* GetActiveView() const { return m_pView; }
    void SetView(CView* pView);
    CDocument* GetActiveDocument() const;

    // 0 when the document has one window, else this frame's number (1, 2, ...).
    int m_nWindow = 0;
    void OnUpdateFrameTitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CView* m_pView = nullptr;
};
