/*
 * Brings a graph view on screen for simulated input and runs its editor with a prepared answer.
 */
#include "support/graph_view_driver.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "gui/graph/graph_edit_dlg.h"
#include "gui/graph/graph_view.h"
#include "support/graph_records.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

CGraphView* ShownGraphView(CTestApp& app, CGraphDoc* pDoc)
{
    CGraphView* pView = GraphViewOf(pDoc);
    app.Frame()->resize(900, 700);
    app.Frame()->show();
    // Only the subwindow that contains this view is maximised; others keep their state.
    for (QMdiSubWindow* pSub : app.Frame()->GetMdiArea()->subWindowList())
        if (pSub->isAncestorOf(pView))
            pSub->showMaximized();
    if (!QTest::qWaitForWindowExposed(app.Frame()))
        return nullptr;
    CTestApp::Settle();
    return pView;
}

void RunGraphEditor(CGraphView* pView, std::function<void(CGraphEditDlg*)> answer)
{
    // The poll must be started first, because the editor's modal loop holds OnGraphEditor until
    // the dialog is answered.
    WhenModal<CGraphEditDlg>(std::move(answer));
    pView->OnGraphEditor();
}
