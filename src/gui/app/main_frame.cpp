/*
 * Builds the MDI main window and keeps its commands in step with the active view. BuildMenus makes
 * one QAction per command id, and the menus, the toolbar and the handlers share it, so a change to
 * its state shows wherever it appears. Handlers find the active view, document or application when
 * they are triggered. UpdateCommandUI then recomputes what is visible and enabled and rebuilds the
 * menu parts that vary: recent files, open windows and the view's own menu.
 */
#include "gui/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <utility>

#include "gui/app/app_strings.h"
#include "gui/app/options_dlg.h"
#include "gui/app/resource.h"
#include "gui/app/status_indicators.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/recent_file_list.h"
#include "gui/framework/view.h"
#include "gui/framework/win_app.h"

namespace {

// The toolbar carries no tool tips; the status bar prompt says it all.
class CNoToolTips : public QObject {
public:
    using QObject::QObject;
    // Returning true ends the handling of a tool tip event before the widget sees it; any other
    // event gets false and goes on as usual.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// The desktop theme's picture when it can draw one at toolbar size, else ours
// (a theme may name an icon it has no usable image for).
QIcon ToolIcon(const char* themeName, const char* fallback)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    // The 16 pixels match the icon size BuildToolBar sets; change both together, or the test says
    // nothing about the size drawn.
    if (!themed.isNull() && !themed.pixmap(16, 16).isNull())
        return themed;
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(fallback)));
}

} // namespace

// Sets just the name, title and icon. Menus, bars and handlers wait for OnCreate, which can report
// a failure through its result.
CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    SetAppTitle(LoadAppString(IDR_MAINFRAME));
    setWindowIcon(QIcon(QStringLiteral(":/icons/zandry.png")));
}

CMainFrame::~CMainFrame() = default;

// Makes the one action of a command, owned by the frame and stored under its id. Call it once per
// id: two actions with the same keys in one window make the shortcut ambiguous, and Qt then
// triggers neither. The action is returned so that callers can go on to make it checkable or
// disable it.
QAction* CMainFrame::MakeAction(unsigned nID, const QString& text, const QList<QKeySequence>& keys)
{
    auto* pAction = new QAction(text, this);
    pAction->setData(nID);
    // These are the keys that work. The part of the text after the tab is just what the menu
    // displays, so the two have to be kept in step by hand.
    pAction->setShortcuts(keys);
    pAction->setShortcutContext(Qt::WindowShortcut);
    const QString prompt = CommandPrompt(nID);
    pAction->setStatusTip(prompt);
    pAction->setWhatsThis(prompt);
    // An empty tool tip makes Qt fall back to the action's text, so this line alone would not
    // silence the toolbar; the event filter installed in BuildToolBar does that.
    pAction->setToolTip(QString());
    addAction(pAction); // the accelerator works wherever the focus is in the window
    // Connected before RouteCommands adds the handler, and Qt calls slots in the order of
    // connection. The request is therefore made before the command runs, and a refresh done on the
    // spot here would still see the old state.
    connect(pAction, &QAction::triggered, this, [this] { PostUpdateCommandUI(); });
    m_actions.insert(nID, pAction);
    return pAction;
}

// The order matters: the toolbar and the handlers look up actions that BuildMenus makes, and
// UpdateCommandUI uses the menus, separators and bars without testing them for null. It must stay
// behind the check above it.
bool CMainFrame::OnCreate()
{
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    if (!m_pToolBar || !m_pStatusBar || !m_pFileMenu)
        return false;
    RouteCommands();
    RestorePlacement();
    UpdateCommandUI();
    return true;
}

// Works in two passes: first the actions for all commands, then the menus that arrange them. An
// action left out of the second pass still answers to its keys, because MakeAction adds it to the
// window itself.
void CMainFrame::BuildMenus()
{
    using K = QKeySequence;
    MakeAction(ID_FILE_NEW, QStringLiteral("&New\tCtrl+N"), {K(Qt::CTRL | Qt::Key_N)});
    MakeAction(ID_FILE_OPEN, QStringLiteral("&Open...\tCtrl+O"), {K(Qt::CTRL | Qt::Key_O)});
    MakeAction(ID_FILE_CLOSE, QStringLiteral("&Close"));
    MakeAction(ID_FILE_SAVE, QStringLiteral("&Save\tCtrl+S"), {K(Qt::CTRL | Qt::Key_S)});
    MakeAction(ID_FILE_SAVE_AS, QStringLiteral("Save &As..."));
    MakeAction(ID_FILE_EXPORT, QStringLiteral("&Export..."));
    MakeAction(ID_FILE_PRINT, QStringLiteral("&Print...\tCtrl+P"), {K(Qt::CTRL | Qt::Key_P)});
    MakeAction(ID_FILE_PRINT_PREVIEW, QStringLiteral("Print Pre&view"));
    MakeAction(ID_FILE_PRINT_SETUP, QStringLiteral("P&rint Setup..."));
    // Stands in for an empty recent file list and is disabled so that it cannot be chosen.
    // UpdateRecentFileMenu hides it once there are files but still uses it as the place to insert
    // them, so it must stay in the menu.
    MakeAction(ID_FILE_MRU_FILE1, QStringLiteral("Recent File"))->setEnabled(false);
    MakeAction(ID_APP_EXIT, QStringLiteral("E&xit"));
    MakeAction(ID_EDIT_UNDO, QStringLiteral("&Undo\tCtrl+Z"),
               {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)});
    MakeAction(ID_EDIT_CUT, QStringLiteral("Cu&t\tCtrl+X"), {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)});
    MakeAction(ID_EDIT_COPY, QStringLiteral("&Copy\tCtrl+C"), {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)});
    MakeAction(ID_EDIT_PASTE, QStringLiteral("&Paste\tCtrl+V"),
               {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)});
    // Being checkable makes the triggered signal carry the new check state, which the handlers in
    // RouteCommands use to show or hide the bar.
    MakeAction(ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"))->setCheckable(true);
    MakeAction(ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"))->setCheckable(true);
    MakeAction(ID_VIEW_OPTIONS, QStringLiteral("&Options..."));
    // On keyboards where plus is the shifted equals key, the second shortcut lets Ctrl and that
    // key zoom in without Shift.
    MakeAction(ID_VIEW_ZOOM_IN, QStringLiteral("Zoom &In\tCtrl++"),
               {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal)});
    MakeAction(ID_VIEW_ZOOM_OUT, QStringLiteral("Zoom &Out\tCtrl+-"), {K(Qt::CTRL | Qt::Key_Minus)});
    MakeAction(ID_VIEW_ZOOM_ACTUAL, QStringLiteral("&Actual Size\tCtrl+0"), {K(Qt::CTRL | Qt::Key_0)});
    MakeAction(ID_VIEW_ZOOM_FIT, QStringLiteral("&Fit in Window"));
    MakeAction(ID_WINDOW_NEW, QStringLiteral("&New Window"));
    MakeAction(ID_WINDOW_CASCADE, QStringLiteral("&Cascade"));
    MakeAction(ID_WINDOW_TILE_HORZ, QStringLiteral("&Tile"));
    MakeAction(ID_WINDOW_ARRANGE, QStringLiteral("&Arrange Icons"));
    MakeAction(ID_HELP_INDEX, QStringLiteral("&Index"));
    MakeAction(ID_HELP_USING, QStringLiteral("&Using Help"));
    MakeAction(ID_APP_ABOUT, QStringLiteral("&About ZANDRY..."));
    // Commands with keys but no menu item.
    MakeAction(ID_NEXT_PANE, QStringLiteral("Next Pane"), {K(Qt::Key_F6)});
    MakeAction(ID_PREV_PANE, QStringLiteral("Previous Pane"), {K(Qt::SHIFT | Qt::Key_F6)});
    MakeAction(ID_CONTEXT_HELP, QStringLiteral("Help"), {K(Qt::SHIFT | Qt::Key_F1)});
    MakeAction(ID_HELP, QStringLiteral("Help"), {K(Qt::Key_F1)});

    QMenuBar* pBar = menuBar();
    m_pFileMenu = pBar->addMenu(QStringLiteral("&File"));
    // The casts give the braced list a single element type, which the range-based loop needs to
    // deduce.
    for (unsigned id : {unsigned(ID_FILE_NEW), unsigned(ID_FILE_OPEN), unsigned(ID_FILE_CLOSE), unsigned(ID_FILE_SAVE),
                        unsigned(ID_FILE_SAVE_AS), unsigned(ID_FILE_EXPORT)})
        m_pFileMenu->addAction(GetAction(id));
    m_pFileMenu->addSeparator();
    for (unsigned id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP})
        m_pFileMenu->addAction(GetAction(id));
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(GetAction(ID_FILE_MRU_FILE1));
    m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(GetAction(ID_APP_EXIT));

    m_pEditMenu = pBar->addMenu(QStringLiteral("&Edit"));
    m_pEditMenu->addAction(GetAction(ID_EDIT_UNDO));
    m_pEditMenu->addSeparator();
    for (unsigned id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        m_pEditMenu->addAction(GetAction(id));

    QMenu* pView = pBar->addMenu(QStringLiteral("&View"));
    pView->addAction(GetAction(ID_VIEW_TOOLBAR));
    pView->addAction(GetAction(ID_VIEW_STATUS_BAR));
    // Kept in a member so that UpdateCommandUI can hide it along with the zoom items; otherwise
    // views that do not zoom would show a stray line.
    m_pZoomSeparator = pView->addSeparator();
    for (unsigned id : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_FIT})
        pView->addAction(GetAction(id));
    pView->addSeparator();
    pView->addAction(GetAction(ID_VIEW_OPTIONS));

    m_pWindowMenu = pBar->addMenu(QStringLiteral("&Window"));
    for (unsigned id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        m_pWindowMenu->addAction(GetAction(id));
    m_pWindowListSeparator = m_pWindowMenu->addSeparator();

    QMenu* pHelp = pBar->addMenu(QStringLiteral("&Help"));
    pHelp->addAction(GetAction(ID_HELP_INDEX));
    pHelp->addAction(GetAction(ID_HELP_USING));
    pHelp->addSeparator();
    pHelp->addAction(GetAction(ID_APP_ABOUT));

    // aboutToShow is sent before the menu appears, so its items are brought up to date for the
    // view that is active at that moment.
    for (QMenu* pMenu : {m_pFileMenu, m_pEditMenu, pView, m_pWindowMenu, pHelp})
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

// Puts the actions the menus already use on the toolbar, so a button and its menu item share
// handler and state. BuildMenus has to run first.
void CMainFrame::BuildToolBar()
{
    m_pToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_pToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setIconSize(QSize(16, 16));
    // Without this the right click would pass to the main window, whose own popup menu offers to
    // hide toolbars. The toggle action is hidden below for the same reason, leaving
    // ID_VIEW_TOOLBAR as the command for it.
    m_pToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_pToolBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);

    struct Button {
        unsigned nID;
        const char* theme;
        const char* fallback;
    };
    // 0 is a separator.
    static const Button kButtons[] = {
        {ID_FILE_NEW, "document-new", "new"},     {ID_FILE_OPEN, "document-open", "open"},
        {ID_FILE_SAVE, "document-save", "save"},  {0, nullptr, nullptr},
        {ID_EDIT_CUT, "edit-cut", "cut"},         {ID_EDIT_COPY, "edit-copy", "copy"},
        {ID_EDIT_PASTE, "edit-paste", "paste"},   {0, nullptr, nullptr},
        {ID_FILE_PRINT, "document-print", "print"}, {ID_APP_ABOUT, "help-about", "about"},
        {ID_CONTEXT_HELP, "help-contextual", "context_help"},
    };
    for (const Button& b : kButtons) {
        if (b.nID == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* pAction = GetAction(b.nID);
        pAction->setIcon(ToolIcon(b.theme, b.fallback));
        m_pToolBar->addAction(pAction);
    }
    // Menus keep their text only, as the toolbar keeps its pictures only.
    for (QAction* pAction : m_actions)
        pAction->setIconVisibleInMenu(false);
    auto* pNoToolTips = new CNoToolTips(m_pToolBar);
    m_pToolBar->installEventFilter(pNoToolTips);
    // Tool tip events go to the button under the pointer, so a filter on the bar alone would not
    // catch them. The loop reaches just the buttons that exist now; one added later needs the
    // filter installed separately.
    for (QWidget* pButton : m_pToolBar->findChildren<QWidget*>())
        pButton->installEventFilter(pNoToolTips);
}

void CMainFrame::BuildStatusBar()
{
    m_pStatusBar = new QStatusBar(this);
    m_pStatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(m_pStatusBar);
    // The idle text is a normal widget: command prompts cover it while a menu
    // item is highlighted and it shows again afterwards.
    auto* pIdle = new QLabel(LoadAppString(AFX_IDS_IDLEMESSAGE), m_pStatusBar);
    pIdle->setObjectName(QStringLiteral("IdleMessage"));
    m_pStatusBar->addWidget(pIdle, 1);
    m_pIndicators = new CStatusIndicators(m_pStatusBar);
}

// Connects command ids to their work. Handlers look up the active view or document on each trigger
// instead of capturing it, because it changes with the active window and may be null.
void CMainFrame::RouteCommands()
{
    // The handler may take the signal's bool or nothing, as Qt drops arguments a slot does not
    // accept. Passing this as the context ends the connection when the frame is destroyed.
    auto on = [this](unsigned nID, auto handler) { connect(GetAction(nID), &QAction::triggered, this, handler); };
    on(ID_FILE_NEW, [] {
        if (CWinApp* p = AfxGetApp())
            p->OnFileNew();
    });
    on(ID_FILE_OPEN, [] {
        if (CWinApp* p = AfxGetApp())
            p->OnFileOpen();
    });
    // SaveModified comes first and can veto: when it returns false the document stays open.
    on(ID_FILE_CLOSE, [this] {
        if (CDocument* pDoc = GetActiveDocument(); pDoc && pDoc->SaveModified())
            pDoc->OnCloseDocument();
    });
    on(ID_FILE_SAVE, [this] {
        if (CDocument* pDoc = GetActiveDocument())
            pDoc->DoFileSave();
    });
    on(ID_FILE_SAVE_AS, [this] {
        if (CDocument* pDoc = GetActiveDocument())
            pDoc->DoSave(QString());
    });
    // CanExport is asked again although the action is disabled without it, because the enabled
    // state dates from the last refresh. Copy, paste and zoom repeat their tests for the same
    // reason.
    on(ID_FILE_EXPORT, [this] {
        if (CView* pView = GetActiveView(); pView && pView->CanExport())
            pView->OnFileExport();
    });
    on(ID_FILE_PRINT, [this] {
        if (CView* pView = GetActiveView())
            pView->OnFilePrint();
    });
    on(ID_FILE_PRINT_PREVIEW, [this] {
        if (CView* pView = GetActiveView())
            pView->OnFilePrintPreview();
    });
    on(ID_FILE_PRINT_SETUP, [] {
        if (CWinApp* p = AfxGetApp())
            p->OnFilePrintSetup();
    });
    // close() goes through the window's close event, so closing can still be refused there and the
    // program keeps running.
    on(ID_APP_EXIT, [this] { close(); });
    on(ID_EDIT_COPY, [this] {
        if (CView* pView = GetActiveView(); pView && pView->CanCopy())
            pView->OnEditCopy();
    });
    on(ID_EDIT_PASTE, [this] {
        if (CView* pView = GetActiveView(); pView && pView->CanPaste())
            pView->OnEditPaste();
    });
    on(ID_VIEW_TOOLBAR, [this](bool checked) { m_pToolBar->setVisible(checked); });
    on(ID_VIEW_STATUS_BAR, [this](bool checked) { m_pStatusBar->setVisible(checked); });
    on(ID_VIEW_OPTIONS, [this] { RunOptionsDialog(this); });
    const std::pair<unsigned, CView::ZoomCommand> zooms[] = {{ID_VIEW_ZOOM_IN, CView::ZoomCommand::in},
                                                             {ID_VIEW_ZOOM_OUT, CView::ZoomCommand::out},
                                                             {ID_VIEW_ZOOM_ACTUAL, CView::ZoomCommand::actualSize},
                                                             {ID_VIEW_ZOOM_FIT, CView::ZoomCommand::fitInWindow}};
    // The init capture copies the command into the lambda, since C++17 does not allow a structured
    // binding to be captured by its plain name.
    for (const auto& [nID, command] : zooms)
        on(nID, [this, command = command] {
            if (CView* pView = GetActiveView(); pView && pView->CanZoom())
                pView->OnZoom(command);
        });
    on(ID_WINDOW_NEW, [this] { OnWindowNew(); });
    on(ID_WINDOW_CASCADE, [this] { OnWindowCascade(); });
    on(ID_WINDOW_TILE_HORZ, [this] { OnWindowTile(); });
    on(ID_WINDOW_ARRANGE, [this] { OnWindowArrange(); });
    on(ID_NEXT_PANE, [this] { GetMdiArea()->activateNextSubWindow(); });
    on(ID_PREV_PANE, [this] { GetMdiArea()->activatePreviousSubWindow(); });
    // Paste follows what the clipboard offers.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { PostUpdateCommandUI(); });
}

// Brings every command in line with the active view. The view may be null, so each call on it
// stands behind bDocument, directly or through bZoom; keep that guard first in any condition added
// here.
void CMainFrame::UpdateCommandUI()
{
    CMDIFrameWnd::UpdateCommandUI();
    CView* pView = GetActiveView();
    const bool bDocument = pView && pView->GetDocument();
    // Menu 2 without a document window, menus 3 and 4 with one.
    for (unsigned id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
        GetAction(id)->setVisible(bDocument);
    // The title of a menu in the menu bar is its menuAction, so hiding that takes away the whole
    // menu while its items and their state remain.
    m_pEditMenu->menuAction()->setVisible(bDocument);
    m_pWindowMenu->menuAction()->setVisible(bDocument);
    // The toolbar keeps all its buttons; those without a target are disabled.
    for (unsigned id : {ID_FILE_SAVE, ID_FILE_PRINT})
        GetAction(id)->setEnabled(bDocument);
    // Export belongs to the graph document's menu.
    GetAction(ID_FILE_EXPORT)->setVisible(bDocument && pView->OffersExport());
    GetAction(ID_FILE_EXPORT)->setEnabled(bDocument && pView->CanExport());
    // Undo and Cut are switched off at each refresh, whatever view is active; a disabled action
    // does not react to its keys either.
    GetAction(ID_EDIT_UNDO)->setEnabled(false);
    GetAction(ID_EDIT_CUT)->setEnabled(false);
    GetAction(ID_EDIT_COPY)->setEnabled(bDocument && pView->CanCopy());
    GetAction(ID_EDIT_PASTE)->setEnabled(bDocument && pView->CanPaste());
    // The zoom items belong to the views that zoom (images).
    const bool bZoom = bDocument && pView->CanZoom();
    for (unsigned id : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_ACTUAL, ID_VIEW_ZOOM_FIT})
        GetAction(id)->setVisible(bZoom);
    m_pZoomSeparator->setVisible(bZoom);
    // isHidden tells the bar's own state, whereas isVisible is also false while the frame is not
    // yet shown, as during OnCreate, and would clear the check marks then. setChecked does not
    // send triggered, so the show and hide handlers are not called from here.
    GetAction(ID_VIEW_TOOLBAR)->setChecked(!m_pToolBar->isHidden());
    GetAction(ID_VIEW_STATUS_BAR)->setChecked(!m_pStatusBar->isHidden());
    UpdateRecentFileMenu();
    UpdateWindowMenu();
    UpdateDocumentMenu(bDocument ? pView : nullptr);
    // The lock indicators follow the keys themselves (see CStatusIndicators):
    // asking the X server here would wait on it at every command update.
}

void CMainFrame::UpdateRecentFileMenu()
{
    // The old entries are thrown away and made anew at each refresh. deleteLater keeps each one
    // alive until control is back in the event loop, in case this runs inside a signal that the
    // entry itself sent.
    for (QAction* pAction : m_recentActions) {
        m_pFileMenu->removeAction(pAction);
        pAction->deleteLater();
    }
    m_recentActions.clear();
    CWinApp* pApp = AfxGetApp();
    CRecentFileList* pList = pApp ? pApp->GetRecentFileList() : nullptr;
    const int count = pList ? int(pList->Paths().size()) : 0;
    QAction* pPlaceholder = GetAction(ID_FILE_MRU_FILE1);
    pPlaceholder->setVisible(count == 0);
    for (int i = 0; i < count; ++i) {
        auto* pAction = new QAction(pList->GetDisplayName(i), this);
        // Ids count up from the first: with two files the entries get ID_FILE_MRU_FILE1 and
        // ID_FILE_MRU_FILE1 + 1.
        pAction->setData(ID_FILE_MRU_FILE1 + unsigned(i));
        pAction->setStatusTip(CommandPrompt(ID_FILE_MRU_FILE1));
        // The handler holds the position, not the path, so the menu has to be rebuilt whenever the
        // order of the list changes.
        connect(pAction, &QAction::triggered, this, [i] {
            if (CWinApp* p = AfxGetApp())
                p->OpenRecentFile(i);
        });
        // Each entry goes in directly before the placeholder and so behind the one inserted before
        // it, which keeps the order of the list.
        m_pFileMenu->insertAction(pPlaceholder, pAction);
        m_recentActions.append(pAction);
    }
}

// Old window entries must go before the snapshot is taken, or they would count as fixed items and
// never be removed.
void CMainFrame::UpdateWindowMenu()
{
    for (QAction* pAction : m_windowActions) {
        m_pWindowMenu->removeAction(pAction);
        pAction->deleteLater();
    }
    m_windowActions.clear();
    // FillWindowList does not hand back what it adds, so the new entries are found by comparison.
    // The snapshot holds five actions, the four window commands and the separator; anything else
    // found afterwards is a window entry to remove next time.
    const QList<QAction*> before = m_pWindowMenu->actions();
    FillWindowList(m_pWindowMenu);
    for (QAction* pAction : m_pWindowMenu->actions())
        if (!before.contains(pAction))
            m_windowActions.append(pAction);
    // With no entries below it, the separator would be a loose line at the end of the menu.
    m_pWindowListSeparator->setVisible(!m_windowActions.isEmpty());
}

// Swaps the menu that belongs to the active view. A null view, or a view without a menu, leaves
// the bar without one, and the same menu as before changes nothing, so frequent refreshes do not
// disturb the menu bar.
void CMainFrame::UpdateDocumentMenu(CView* pView)
{
    QMenu* pMenu = pView ? pView->GetDocumentMenu() : nullptr;
    if (pMenu == m_pDocumentMenu)
        return;
    // This just takes the menu off the bar; the QMenu object is not deleted and can be inserted
    // again when its view returns.
    if (m_pDocumentMenu)
        menuBar()->removeAction(m_pDocumentMenu->menuAction());
    m_pDocumentMenu = pMenu;
    // Inserting before the Window menu gives the order File, Edit, View, the view's menu, Window,
    // Help.
    if (pMenu)
        menuBar()->insertMenu(m_pWindowMenu->menuAction(), pMenu);
}
