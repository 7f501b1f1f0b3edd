// The main window: an MDI area holding the document frames. It keeps its
// title as "<application title> - <active document>", tracks the active
// view, offers the Window commands (New Window, Cascade, Tile, Arrange
// Icons, the list of open windows) and opens files dropped on it.
//
// The application's main frame derives from it, builds menus and bars and
// routes commands; UpdateCommandUI refreshes the enabled state of actions.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class CDocument;
class CMDIChildWnd;
#include "gui/framework/view.h"
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CMDIFrameWnd : public QMainWindow {
    Q_OBJECT
public:
    CMDIFrameWnd();

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CMDIChildWnd* MDIGetActive() const;
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;
    void AddChild(CMDIChildWnd* pFrame);

    // Window commands.
    void OnWindowNew();
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowArrange();

    // The title without a document ("ZANDRY Windows Application").
    void SetAppTitle(const QString& title);
    void OnUpdateFrameTitle();

    // Refreshes menus, toolbar and title from the current state; derived
    // frames add their own actions. Called after every command and change.
    virtual void UpdateCommandUI();
    // Asks for UpdateCommandUI once control returns to the event loop.
    void PostUpdateCommandUI();

    // Fills a menu with one checked entry per open window ("&1 Image1").
    void FillWindowList(QMenu* pMenu);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnSubWindowActivated(QMdiSubWindow* pWindow);

    QMdiArea* m_pMdiArea;
    QString m_strAppTitle;
    QPointer<CView> m_pActiveView;
    bool m_bUpdatePosted = false;
};
