// The graph document: one measurement record, read from and written to
// *.gra files as the graph stream, or taken over from an analysis.
#pragma once

#include <QString>
#include <string>

#include "gui/framework/document.h"
#include "core/graph/graph_data.h"
#include "core/image/image_scale.h"

class CGraphDoc : public CDocument {
public:
    CGraphDoc();

    // Moves an analysis result into the record: the counts, limits and
    // statistics and the five arrays (the source's arrays become absent);
    // the per-page line settings stay. Marks the document modified. A
    // result whose counts and arrays disagree is refused: false, nothing
    // moved.
    bool TakeGraphData(GRAPHDATA* pSource);

    // Turns the pending line ends of every page with lines into step
    // indices, each page through the window of a view showing it (else the
    // first view), exactly as drawing would; the modified flag stays. Save
    // and Copy call it, so that a file or block made straight after a pick
    // holds indices rather than click positions.
    void ResolvePendingLineEnds();

    bool OnNewDocument() override;
    // A stream that is short, lying or hostile opens nothing: "Failed to
    // open document.".
    bool OnOpenDocument(const QString& path) override;
    // "Failed to open document.", then the file and why the stream was refused.
    static void ShowRefusal(const QString& path, const std::string& why);
    // Written through a temporary file renamed over the target, so a failed
    // save leaves the old file as it was and the document modified.
    bool OnSaveDocument(const QString& path) override;

    // The image the record was measured on (its path, or its title when it
    // has none); empty when not known, as for a graph file or a paste.
    const QString& GetSourceImage() const { return m_strSourceImage; }
    void SetSourceImage(const QString& image) { m_strSourceImage = image; }
    // The scale of the image the record was measured on, for lengths in its
    // unit beside pixels; unknown for a record from a file or the clipboard.
    // The record and its stream do not hold it.
    void SetImageScale(const CImageScale& scale) { m_imageScale = scale; }
    const CImageScale& GetImageScale() const { return m_imageScale; }
    // The record is now of unknown origin (pasted): no image, no scale.
    void ForgetSource();

    // The record, for the document's lifetime; its arrays go with it.
    GRAPHDATA m_graphData;
    // Counts the records that replaced the whole of m_graphData (a paste):
    // what a view kept of the record before, such as a pick's undo, is then
    // of another record.
    unsigned m_nRecordSerial = 0;

private:
    QString m_strSourceImage;
    CImageScale m_imageScale;
};
