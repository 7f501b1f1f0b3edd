// Measurement records for the graph view and clipboard tests, shaped like
// an analysis result: a closed contour, ascending steps and power-law values.
//
//   GRAPHDATA data = GraphRecord(100, 20);           // all three methods
//   CGraphDoc* pDoc = NewGraphDocWith(std::move(data));
#pragma once

#include <QByteArray>

#include "core/graph/graph_data.h"

class CGraphDoc;
class CGraphView;

GRAPHDATA GraphRecord(int nContourPts, int nSteps, bool bHybrid = true, bool bBoxCount = true,
                      bool bMass = true);

// The record's graph stream.
QByteArray GraphBytes(const GRAPHDATA& data);

// A new untitled graph document (File New through the graph template),
// holding the record when one is given, not modified.
CGraphDoc* NewGraphDoc();
CGraphDoc* NewGraphDocWith(GRAPHDATA data);

// The document's n-th view.
CGraphView* GraphViewOf(CGraphDoc* pDoc, size_t n = 0);
// Another window on the document, as Window New Window opens it.
CGraphView* NewGraphWindow(CGraphDoc* pDoc);
