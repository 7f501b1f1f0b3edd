// Graph records on the clipboard: the graph stream under the private format
// "VuRaver", byte for byte as a *.gra file holds it. Paste reads that format
// alone, whatever else a copy offers beside it.
#pragma once

#include <QString>

#include "core/graph/graph_data.h"

class QMimeData;

inline const QString kGraphMimeType = QStringLiteral("VuRaver");

// New mime data (owned by the caller) holding the record's graph stream;
// null when memory runs out.
QMimeData* GraphMimeData(const GRAPHDATA& data);

bool GraphMimeDataHasGraph(const QMimeData* pData);

// Replaces *pTarget with the graph stream of the mime data, by the stream's
// rules: the header's fields and all arrays are replaced; a block with the
// line-ends block replaces every line end, and without it, of xLine1From[2]
// only the low 16 bits are replaced and the line ends the stream does not
// carry keep the target's values. The block is read into a private record first, so a
// missing, short, inconsistent or oversized block leaves *pTarget exactly as
// it was: false, the reason in *pWhy.
bool GraphPasteFromMimeData(const QMimeData* pData, GRAPHDATA* pTarget, QString* pWhy = nullptr);
