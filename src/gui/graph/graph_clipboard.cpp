/*
 * Moves a graph record through the clipboard as the bytes of its stream. Copying writes the record
 * to a memory file and wraps the bytes as mime data. Pasting reads them into a separate record and
 * replaces the target only once the read has succeeded, so failures end in a false result with a
 * reason.
 */
#include "gui/graph/graph_clipboard.h"

#include <QMimeData>
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/graph/graph_stream.h"
#include "core/platform/file.h"

QMimeData* GraphMimeData(const GRAPHDATA& data)
{
    try {
        CMemFile stream;
        GraphStreamWrite(data, stream);
        const std::vector<uint8_t>& bytes = stream.Data();
        auto* pMime = new QMimeData;
        // QByteArray copies the bytes here, so the mime data stays valid after the stream is
        // destroyed.
        pMime->setData(kGraphMimeType,
                       QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        return pMime;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool GraphMimeDataHasGraph(const QMimeData* pData)
{
    return pData && pData->hasFormat(kGraphMimeType);
}

namespace {

// Returns false so that a caller can store the reason and leave in one statement; a null pWhy
// drops the reason.
bool Refuse(QString* pWhy, const QString& why)
{
    if (pWhy)
        *pWhy = why;
    return false;
}

} // namespace

bool GraphPasteFromMimeData(const QMimeData* pData, GRAPHDATA* pTarget, QString* pWhy)
{
    // Also catches a null pData, which is dereferenced below.
    if (!GraphMimeDataHasGraph(pData))
        return Refuse(pWhy, QStringLiteral("the clipboard holds no graph data"));
    try {
        const QByteArray block = pData->data(kGraphMimeType);
        CMemFile source(std::vector<uint8_t>(block.begin(), block.end()));
        // The private record starts with the target's line ends, which the
        // stream keeps wherever it does not carry them.
        GRAPHDATA copy;
        // Must come before the copies below, which fill in line ends that the initialisation would
        // otherwise overwrite.
        GraphDataInit(&copy);
        std::copy(std::begin(pTarget->nLines), std::end(pTarget->nLines), std::begin(copy.nLines));
        std::copy(std::begin(pTarget->xLine1From), std::end(pTarget->xLine1From), std::begin(copy.xLine1From));
        std::copy(std::begin(pTarget->xLine1To), std::end(pTarget->xLine1To), std::begin(copy.xLine1To));
        std::copy(std::begin(pTarget->xLine2From), std::end(pTarget->xLine2From), std::begin(copy.xLine2From));
        std::copy(std::begin(pTarget->xLine2To), std::end(pTarget->xLine2To), std::begin(copy.xLine2To));
        std::string why;
        // Bad contents come back as false with a reason, while file and memory errors arrive as
        // exceptions; both end in Refuse.
        if (!GraphStreamRead(&copy, source, &why))
            return Refuse(pWhy, QString::fromStdString(why));
        // The target is first modified here, after the last check. Its old contents are released
        // before the new record moves in.
        GraphDataFree(pTarget);
        *pTarget = std::move(copy);
        return true;
    } catch (const std::bad_alloc&) {
        return Refuse(pWhy, QStringLiteral("there is not enough memory for the graph data"));
    } catch (const CFileException& e) {
        // The exception text is decoded in the system's local encoding, unlike the reader's reason
        // above, which is taken as UTF-8.
        return Refuse(pWhy, QString::fromLocal8Bit(e.what()));
    }
}
