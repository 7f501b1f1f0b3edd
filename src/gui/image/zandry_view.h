// The image view: the document's image at its natural size in a scrolling
// window, printed and previewed stretched to the width of the page, with
// Copy and Paste of the whole image.
#pragma once

#include "gui/framework/scroll_view.h"

class CZandryDoc;

class CZandryView : public CScrollView {
    Q_OBJECT
public:
    CZandryView();

    CZandryDoc* GetDocument() const;

    void OnDraw(QPainter* pDC) override;
    void OnInitialUpdate() override;

    // The framework's print dialog (none for preview); no page count is set.
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo) override;

    // Edit Copy: enabled exactly when the document holds an image.
    bool CanCopy() const override { return OnUpdateCopyImage(); }
    // Edit Paste: enabled exactly when the clipboard offers an image.
    bool CanPaste() const override { return OnUpdatePasteImage(); }
    void OnEditCopy() override { OnCopyImage(); }
    void OnEditPaste() override { OnPasteImage(); }

    bool OnUpdateCopyImage() const;
    bool OnUpdatePasteImage() const;
    // Puts a byte-for-byte copy of the document's block on the clipboard.
    void OnCopyImage();
    // Replaces the document's image with the clipboard's, marks the document
    // modified, resizes this view's scroll range and repaints every view.
    void OnPasteImage();
};
