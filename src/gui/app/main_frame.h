// The main window of the application: menus for "no document" and for a
// document window, the accelerator table, the toolbar of nine buttons and
// the status bar with its idle text and CAP / NUM / SCRL panes. Commands
// go to the application, the active document or the active view.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>

#include "gui/framework/mdi_frame_wnd.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class CStatusIndicators;
class CView;

class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds menus, toolbar and status bar; false when any could not be made.
    bool OnCreate();

    // The action of a command number (menus, toolbar and shortcuts share it).
    QAction* GetAction(unsigned nID) const { return m_actions.value(nID); }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    QStatusBar* GetStatusBar() const { return m_pStatusBar; }
    QMenu* GetFileMenu() const { return m_pFileMenu; }
    QMenu* GetWindowMenu() const { return m_pWindowMenu; }
    // The entries of the recent-file list now in the File menu.
    const QList<QAction*>& GetRecentFileActions() const { return m_recentActions; }

    void UpdateCommandUI() override;

    // The main window's first place on a screen of this available area.
    static QRect FirstPlacement(const QRect& available);
    // The place saved in the profile, else the first place.
    void RestorePlacement();
    void SavePlacement() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* MakeAction(unsigned nID, const QString& text, const QList<QKeySequence>& keys = {});
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void RouteCommands();
    void UpdateRecentFileMenu();
    void UpdateWindowMenu();
    // The active view's own menu, before the Window menu.
    void UpdateDocumentMenu(CView* pView);

    QHash<unsigned, QAction*> m_actions;
    QToolBar* m_pToolBar = nullptr;
    QStatusBar* m_pStatusBar = nullptr;
    CStatusIndicators* m_pIndicators = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pEditMenu = nullptr;
    QMenu* m_pWindowMenu = nullptr;
    QAction* m_pRecentSeparator = nullptr; // the recent files go after it
    QAction* m_pWindowListSeparator = nullptr;
    QAction* m_pZoomSeparator = nullptr;
    QList<QAction*> m_recentActions;
    QList<QAction*> m_windowActions;
    QPointer<QMenu> m_pDocumentMenu; // the active view's, in the menu bar now
};
