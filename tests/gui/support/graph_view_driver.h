// Driving a graph view as a user does: a shown, maximised window ready for
// clicks, and the graph editor answered once it is up.
//
//   CGraphView* pView = ShownGraphView(app, NewGraphDocWith(GraphRecord(40, 20)));
//   RunGraphEditor(pView, [](CGraphEditDlg* d) { d->GetOk()->click(); });
#pragma once

#include <functional>

class CGraphDoc;
class CGraphEditDlg;
class CGraphView;
class CTestApp;

// The document's first view in a shown 900 x 700 main window, its frame
// maximised; null when the window never showed.
CGraphView* ShownGraphView(CTestApp& app, CGraphDoc* pDoc);

// Runs the view's editor, answering it with `answer` once it is up.
void RunGraphEditor(CGraphView* pView, std::function<void(CGraphEditDlg*)> answer);
